#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <string>

// Screens that the routing and the sign-in already open but whose own work is not built yet. Each
// stands in, with its final class name, until its screen replaces it: an empty view under the
// title that the opener gives it.

class BabyListViewController : public ui::ViewController {};
class WatchSetViewController : public ui::ViewController {};
class HealthViewController : public ui::ViewController {};
class AboutWatchViewController : public ui::ViewController {};
class BookViewController : public ui::ViewController {};
class FriendListViewController : public ui::ViewController {};
class ElectronicViewController : public ui::ViewController {};
class HistoryViewController : public ui::ViewController {};
class MessageRecordViewController : public ui::ViewController {};
class AudioViewController : public ui::ViewController {};
class SchoolGuardianViewController : public ui::ViewController {};
class ResignOneViewController : public ui::ViewController {};
class ForgetOneViewController : public ui::ViewController {};
// The phone book's screen for a new contact, opened by the relation screen with headType and Chenghu set.
class AddNameViewController : public ui::ViewController {};
// The password change, pushed by the application settings.
class ChangePasswordViewController : public ui::ViewController {};
// The map of where a photo was taken, pushed by the album with the photo's stored values.
class PhotoLocationViewController : public ui::ViewController {
public:
    std::string address, lat, lng, time, image, source;
};
