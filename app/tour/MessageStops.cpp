// The chat, the message record, the album and the watch's short messages: the screens where the
// watch answers later, through the home poll.
#include "app/tour/TourStops.h"
#include "messages/AudioViewController.h"
#include "messages/MessageRecordViewController.h"
#include "messages/PhotoViewController.h"
#include "messages/WatchPhoneViewController.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/RefreshHeader.h"
#include "shell/RightViewController.h"

#include <algorithm>

namespace {

// The watch takes a photo some seconds after the command, and the home poll brings it.
constexpr double kPhotoBound = 30;

// Counts photos whose DevicePhotoId differs from the pending id and whose Address is present and
// non-empty; a missing Address counts as empty, so that photo is left out.
std::size_t photosTaken(const PhotoViewController& album) {
    return static_cast<std::size_t>(
        std::count_if(album.photoArray().begin(), album.photoArray().end(), [](const PhotoModel& photo) {
            return photo.DevicePhotoId.value_or("") != PhotoViewController::kPendingPhotoId &&
                   !photo.Address.value_or("").empty();
        }));
}

// The check records how many photos are taken when the album appears, into the shared counter, so
// a later step can wait for that count to rise.
TourStep openAlbum(std::string picture, TourAction open, const std::shared_ptr<std::size_t>& photos) {
    return {std::move(picture), std::move(open),
            [photos](TourGuide& guide) {
                const auto album = guide.top<PhotoViewController>();
                if (!album)
                    return false;
                *photos = photosTaken(*album);
                return true;
            },
            "the album"};
}

// The album from the home screen's button, and a photo the watch takes on the parent's word.
TourStop albumStop() {
    // Shared between opening the album and the photo step, so the photo step compares against the
    // count from the opening.
    auto photos = std::make_shared<std::size_t>(0);
    return {
        "Album",
        {openAlbum(
             "album", [](TourGuide& guide) { guide.tapHomeButton("home_photo"); }, photos),
         stepShown("album-camera-asked", [](TourGuide& guide) { guide.tapKey("camera"); }),
         {"album-photo-taken", [](TourGuide& guide) { guide.person().answerAlert(core::localized("OK")); },
          [photos](TourGuide& guide) {
              const auto album = guide.require<PhotoViewController>();
              // Needs both more counted photos than at the opening and an image in the main image
              // view; kPhotoBound is passed as this step's fifth field.
              return photosTaken(*album) > *photos && album->photo_ImageView()->image() != nullptr;
          },
          "the watch's new photo with its address", kPhotoBound}}};
}

// Used twice with different openers; the refresh step pulls down the table and passes once the
// refresh header is not refreshing.
TourStop messageRecordStop(std::string screen, std::string picture, TourAction open) {
    return {std::move(screen),
            {stepTo<MessageRecordViewController>(picture, std::move(open)),
             {picture + "-refreshed",
              [](TourGuide& guide) {
                  guide.person().pullDown(*guide.require<MessageRecordViewController>()->tableView());
              },
              [](TourGuide& guide) {
                  return !guide.require<MessageRecordViewController>()->refreshHeader()->isRefreshing();
              },
              "the refresh ended"}}};
}

} // namespace

std::vector<TourStop> messageStops() {
    // Shared between the send action and its check, so the check looks for exactly the text
    // freshText returned.
    auto text = std::make_shared<std::string>();
    // Shared count of short messages: recorded when the list opens, compared after the fare query.
    auto messages = std::make_shared<std::size_t>(0);
    return {
        {"Chat",
         {stepTo<AudioViewController>("chat", [](TourGuide& guide) { guide.tapHomeButton("home_chat"); }),
          {"chat-keyboard",
           [](TourGuide& guide) { guide.person().tap(*guide.require<AudioViewController>()->voiceButton()); },
           [](TourGuide& guide) { return !guide.require<AudioViewController>()->textField()->isHidden(); },
           "the text field"},
          {"chat-text-sent",
           [text](TourGuide& guide) {
               const auto chat = guide.require<AudioViewController>();
               *text = guide.freshText("On my way");
               guide.person().type(*chat->textField(), *text);
               guide.person().pressReturn(*chat->textField());
           },
           [text](TourGuide& guide) {
               const auto chat = guide.require<AudioViewController>();
               // The text is searched only under the chat's table view, so a copy still in the
               // text field does not count.
               return guide.person().findText(*text, chat->tableView().get()) != nullptr;
           },
           "the text in the chat"}}},
        messageRecordStop("Message record", "message-record",
                          [](TourGuide& guide) { guide.tapHomeButton("home_message"); }),
        messageRecordStop("Message record from the right menu", "message-record-right-menu",
                          [](TourGuide& guide) { guide.useRightMenu(&RightViewController::showMessage); }),
        albumStop(),
        {"Album from the left menu",
         {openAlbum(
             "album-left-menu", [](TourGuide& guide) { guide.chooseInLeftMenu("watch_album"); },
             std::make_shared<std::size_t>(0))}},
        {"Short messages and fare",
         {{"short-messages",
           [](TourGuide& guide) { guide.useRightMenu(&RightViewController::showWatchPhone); },
           [messages](TourGuide& guide) {
               const auto list = guide.top<WatchPhoneViewController>();
               // When the list is not on top the count keeps its previous value; the check is
               // false then anyway.
               if (list)
                   *messages = list->shortMessage().size();
               return list != nullptr;
           },
           "the short messages"},
          {"fare-asked",
           [](TourGuide& guide) {
               guide.person().tap(*guide.require<WatchPhoneViewController>()->chahuafei());
           },
           [messages](TourGuide& guide) {
               // The fare query must add a row: the count has to exceed the one recorded when the
               // list opened.
               return guide.require<WatchPhoneViewController>()->shortMessage().size() > *messages;
           },
           "the query's row"}}},
    };
}
