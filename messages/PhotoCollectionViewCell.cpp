/*
 * Builds the grid cell's two image views, both clipped to a 10-point corner radius. The frame view
 * is added second, so it draws over the photo. layoutSubviews stretches both over the whole
 * content view.
 */
#include "messages/PhotoCollectionViewCell.h"

#include "platform/ui/ImageView.h"

PhotoCollectionViewCell::PhotoCollectionViewCell()
    : ui::CollectionViewCell(kReuseIdentifier), image_ImageView_(std::make_shared<ui::ImageView>(nullptr)),
      bg_Image_(std::make_shared<ui::ImageView>(nullptr)) {
    for (const auto& view : {image_ImageView_, bg_Image_}) {
        view->layer().setCornerRadius(10);
        view->setClipsToBounds(true);
        contentView()->addSubview(view);
    }
    // Aspect fill crops the photo to the square cell instead of leaving bars.
    image_ImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
}

void PhotoCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    image_ImageView_->setFrame(contentView()->bounds());
    bg_Image_->setFrame(contentView()->bounds());
}
