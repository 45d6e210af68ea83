#pragma once

#include "platform/map/Annotation.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <string>

namespace map {

class MapView;

// The view that shows an annotation on a map view. The map places it so that its centre lies on the
// annotation's coordinate, moved by the centre offset, and shows its image centred at the image's
// own size. Views with a reuse identifier go to the map's reuse queue when their annotation is
// removed. A tap selects the view's annotation (a callout appears when the view can show one and
// the annotation has a title).
class AnnotationView : public ui::ImageView {
public:
    explicit AnnotationView(std::shared_ptr<Annotation> annotation = nullptr,
                            std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }

    // The view takes the image's size.
    void setImage(ui::ImagePtr image);

    // In points; positive y moves the view down. The view moves at once.
    ui::Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(ui::Point offset);
    // Moves the callout from its place above the view's top centre.
    ui::Point calloutOffset() const { return calloutOffset_; }
    void setCalloutOffset(ui::Point offset) { calloutOffset_ = offset; }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool can) { canShowCallout_ = can; }
    // A view that is not enabled cannot be selected.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Only the look: the map's selection is changed with MapView::selectAnnotation.
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);

    // Called when the map hands the view out again from its reuse queue.
    virtual void prepareForReuse();

    // The view shows its picture and subviews alone, so that the map may keep what its pins drew
    // (AnnotationLayer::keepsPictureOf).
    void draw(gfx::GraphicsContext&) const final {}

    // The map view showing it, if any.
    MapView* mapView() const;

    void touchesBegan(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;
    void touchesCancelled(const ui::Touches& touches) override;

private:
    // Tells the map's layer that the view may stand elsewhere now.
    void moved();

    std::shared_ptr<Annotation> annotation_;
    std::string reuseIdentifier_;
    ui::Point centerOffset_;
    ui::Point calloutOffset_;
    bool canShowCallout_ = false;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace map
