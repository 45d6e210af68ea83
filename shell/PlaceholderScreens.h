#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <string>

// Screens that the routing and the sign-in already open but whose own work is not built yet. Each
// stands in, with its final class name, until its screen replaces it: an empty view under the
// title that the opener gives it.

class BabyListViewController : public ui::ViewController {};
class HealthViewController : public ui::ViewController {};
class AboutWatchViewController : public ui::ViewController {};
class BookViewController : public ui::ViewController {};
class FriendListViewController : public ui::ViewController {};
class WatchPhoneViewController : public ui::ViewController {};
class ElectronicViewController : public ui::ViewController {};
class HistoryViewController : public ui::ViewController {};
class PhotoViewController : public ui::ViewController {};
class APPSetViewController : public ui::ViewController {};
class BabySelectViewController : public ui::ViewController {};
class MessageRecordViewController : public ui::ViewController {};
class FeedbackViewController : public ui::ViewController {};
class AudioViewController : public ui::ViewController {};
class SchoolGuardianViewController : public ui::ViewController {};
class EditHeadAndNameViewController : public ui::ViewController {};
class ResignOneViewController : public ui::ViewController {};
class ForgetOneViewController : public ui::ViewController {};

// The QR scanner's place: it reads nothing yet, but carries the three callbacks its openers give it
// (a scanned text, a failure, a cancel), so that their flows can be driven.
class QRCodeViewController : public ui::ViewController {
public:
    using ScanCallback = std::function<void(QRCodeViewController&, const std::string& scannedText)>;
    using EndCallback = std::function<void(QRCodeViewController&)>;

    void setSuccessCallback(ScanCallback callback) { success_ = std::move(callback); }
    void setFailureCallback(EndCallback callback) { failure_ = std::move(callback); }
    void setCancelCallback(EndCallback callback) { cancel_ = std::move(callback); }

    void reportScan(const std::string& text) {
        if (success_)
            success_(*this, text);
    }
    void reportFailure() {
        if (failure_)
            failure_(*this);
    }
    void reportCancel() {
        if (cancel_)
            cancel_(*this);
    }

private:
    ScanCallback success_;
    EndCallback failure_;
    EndCallback cancel_;
};

// The bind number in a scanned QR text: the part after "?" if there is one, else the last part
// after "/", else the whole text.
inline std::string bindNumberFromScan(const std::string& text) {
    if (const auto mark = text.find('?'); mark != std::string::npos)
        return text.substr(mark + 1);
    if (const auto slash = text.rfind('/'); slash != std::string::npos)
        return text.substr(slash + 1);
    return text;
}
