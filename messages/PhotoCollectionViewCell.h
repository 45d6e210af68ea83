#pragma once

#include "platform/ui/CollectionView.h"

namespace ui {
class ImageView;
}

// One photo of the album grid: the picture, and the selection frame over it; both rounded.
class PhotoCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "myCollectionCell";

    PhotoCollectionViewCell();

    const std::shared_ptr<ui::ImageView>& image_ImageView() const { return image_ImageView_; }
    const std::shared_ptr<ui::ImageView>& bg_Image() const { return bg_Image_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> image_ImageView_;
    std::shared_ptr<ui::ImageView> bg_Image_;
};
