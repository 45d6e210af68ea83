/*
 * Runs the chat screen for one watch: it shows stored messages at once, then polls the service and
 * stores what comes back, listing own and received rows, voices and texts. Holding the speak
 * button records to a WAV file, with one timer counting down the seconds and another driving the
 * level overlay. Releasing encodes the recording to AMR and sends it as hex; sliding off cancels,
 * and reaching the time limit asks through an alert. Text goes through the text field. Tapping a
 * voice bubble fetches and decodes the voice when needed and plays it, with playingRow_ naming the
 * single animated row, while text bodies are fetched per row into shownTexts_ and grow their rows.
 */
#include "messages/AudioViewController.h"

#include "messages/AudioTableViewCell.h"
#include "messages/ChatTexts.h"
#include "messages/VoiceCachePath.h"
#include "platform/core/Localization.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/core/Timer.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/media/AmrConverter.h"
#include "platform/media/AudioSession.h"
#include "platform/media/WavFile.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/images/RemoteImage.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/ServiceReplyConvention.h"
#include "screenkit/UnheldWatch.h"
#include "service/IFile.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// How far from its default place the too-short toast shows.
constexpr double kToastOffset = 50;
// Below the status and navigation bars, through which the view is seen.
constexpr double kListTop = 64;
constexpr double kBarHeight = 50;
// The hint's line above the input bar: the list ends above it, so the last row is never under it.
constexpr double kHintRoom = 22;
// Firmware whose name contains this marker gets no text input: isShowText_ is false for it.
constexpr const char* kNoTextFirmware = "K5_LED_VORTELIK";

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

std::string documentsFile(const char* name) {
    return (core::Paths::documents() / name).string();
}

// A missing field is read as an empty text before its leading integer is taken.
long long number(const std::optional<std::string>& text) {
    return core::leadingInteger(text.value_or(""));
}

// The error_code overload turns a failed check into false instead of an exception, so an
// unreadable cache path just counts as absent.
bool fileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The keyboard lifts the screen by its height in pixels.
double keyboardLift() {
    const auto& screen = ui::Screen::shared();
    const double scale = screen.scale();
    // A screen reporting no scale takes the same lift as the tallest bracket.
    if (scale <= 0)
        return -285;
    // Worked: 568 points at scale 2 are 1136 pixels, which falls in the third bracket, −270.
    const double pixels = screen.bounds().height() * scale;
    if (pixels <= 480)
        return -250;
    if (pixels <= 960)
        return -260;
    if (pixels <= 1136)
        return -270;
    if (pixels <= 1334)
        return -280;
    if (pixels <= 2208)
        return -290;
    return -285;
}

} // namespace

// Shared by every instance; viewDidLoad and each press of the speak button reset it, and time()
// counts it down.
int AudioViewController::recordCountdown = AudioViewController::kRecordSeconds;

AudioViewController::AudioViewController() = default;

// Stops all three timers and any playback. The timers hold only weak pointers, but invalidating
// them keeps them from firing on at all.
AudioViewController::~AudioViewController() {
    for (const auto& timer : {audioTimer_, lenTimer_, refreshTimer_}) {
        if (timer)
            timer->invalidate();
    }
    if (audioPlayer_)
        audioPlayer_->stop();
}

// Uses shared_from_this, so it only works while the controller is owned by a shared_ptr.
std::shared_ptr<WebServiceProtocol> AudioViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void AudioViewController::viewDidLoad() {
    // The table, gesture and buttons take this shared pointer, so the controller must already be
    // owned by a shared_ptr when the view loads.
    const auto self = std::static_pointer_cast<AudioViewController>(shared_from_this());
    time_ = 0;
    recordCountdown = kRecordSeconds;
    view()->setBackgroundColor(gfx::Color::fromRGB255(240, 240, 240));
    ScreenNavigationBar::apply(*this);
    // The first stored watch for the saved "binnumber" becomes the device; with none, deviceModel_
    // stays default and its IDs read as empty.
    const auto watches = DataManager::shareInstance().isSelect(defaults().string("binnumber"));
    if (!watches.empty())
        deviceModel_ = watches.front();
    // When the watch is released, polling stops; requests sent through watchRelease_ go through
    // the same watch.
    watchRelease_.follow(*this, deviceModel_.DeviceID.value_or(""), [this] {
        if (refreshTimer_)
            refreshTimer_->invalidate();
        refreshTimer_.reset();
    });

    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    // The list fills the space between the bars and the hint line: on a 667-point view, 667 − 64 −
    // 50 − 22 = 531.
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect(0, kListTop, width, height - kListTop - kBarHeight - kHintRoom));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(gfx::Color::clear());
    tableView_->registerCellClass<SendAudioTableViewCell>(SendAudioTableViewCell::kReuseIdentifier);
    tableView_->registerCellClass<ReplyAudioTableViewCell>(ReplyAudioTableViewCell::kReuseIdentifier);
    tableView_->setRowHeight(AudioTableViewCell::kRowHeight);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    buildInputBar();
    buildOverlay();

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // Taps still reach the bubbles and buttons; the recognizer only adds dismissing the keyboard.
    tap->setCancelsTouchesInView(false);
    tap->addTarget(self, &AudioViewController::viewTapped);
    view()->addGestureRecognizer(tap);
    // The observers hold a weak pointer, so a notification arriving after the screen is gone
    // reaches nothing.
    const std::weak_ptr<AudioViewController> weak = self;
    observers_.observe<AudioViewController>(
        weak, ui::Keyboard::kDidShowNotification,
        [](AudioViewController& screen, const core::Notification&) { screen.keyboardWasShown(); });
    observers_.observe<AudioViewController>(
        weak, ui::Keyboard::kWillHideNotification,
        [](AudioViewController& screen, const core::Notification&) { screen.keyboardWillBeHidden(); });
    observers_.observe<AudioViewController>(
        weak, "refreshIIIIII",
        [](AudioViewController& screen, const core::Notification&) { screen.getLoadNew(); });

    // Stored rows show at once; getLoad then asks the service, and the timer repeats the request
    // every kPollInterval.
    listVoice_ = DataManager::shareInstance().isSelectAudioTable(deviceModel_.DeviceID);
    getLoad();
    refreshTimer_ = core::Timer::scheduledTimer(kPollInterval, true, [weak](core::Timer&) {
        if (const auto screen = weak.lock())
            screen->getLoad();
    });
}

void AudioViewController::buildInputBar() {
    const auto self = std::static_pointer_cast<AudioViewController>(shared_from_this());
    const double width = view()->bounds().width();
    const double top = view()->bounds().height() - kBarHeight;
    auto bar = std::make_shared<ui::View>(ui::Rect(0, top, width, kBarHeight));
    bar->setBackgroundColor(gfx::Color::white());
    view()->addSubview(bar);

    voiceBtn_ = std::make_shared<ui::Button>(ui::Rect(6, 7, 36, 36));
    // Each tap switches between the speak button and the text field.
    voiceBtn_->addTarget(self, &AudioViewController::voiceBtn, ui::ControlEventTouchUpInside);
    bar->addSubview(voiceBtn_);

    speakButton_ = std::make_shared<ui::Button>(ui::Rect(50, 7, width - 60, 36));
    speakButton_->setTitle(core::localized("touch_speak"));
    speakButton_->setTitleColor(gfx::Color::darkGray());
    speakButton_->layer().setCornerRadius(5);
    speakButton_->layer().setBorderWidth(1);
    speakButton_->layer().setBorderColor(gfx::Color::lightGray());
    // Touch down starts recording, release inside sends, dragging out cancels the recording, and
    // release outside discards it; recording_ carries the state between these events.
    speakButton_->addTarget(self, &AudioViewController::speakStar, ui::ControlEventTouchDown);
    speakButton_->addTarget(self, &AudioViewController::speakBegin, ui::ControlEventTouchUpInside);
    speakButton_->addTarget(self, &AudioViewController::stopAudio, ui::ControlEventTouchDragExit);
    speakButton_->addTarget(self, &AudioViewController::stopSendAudio, ui::ControlEventTouchUpOutside);
    bar->addSubview(speakButton_);

    textField_ = std::make_shared<ui::TextField>(ui::Rect(50, 7, width - 60, 36));
    textField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    textField_->setPlaceholder(kTextPlaceholder);
    textField_->setDelegate(self);
    textField_->setHidden(true);
    bar->addSubview(textField_);

    // The hint sits in the kHintRoom strip directly above the bar.
    speakLabel_ = std::make_shared<ui::Label>(ui::Rect(0, top - kHintRoom, width, kHintRoom - 2));
    speakLabel_->setText(core::localized("hold_and_spreak"));
    speakLabel_->setFont(gfx::Font::systemFont(12));
    speakLabel_->setTextColor(ui::kSecondaryText);
    speakLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(speakLabel_);

    const std::string firmware = deviceModel_.CurrentFirmware.value_or("");
    // isShowTextfield_ true means the next tap of the voice button brings up the text field; the
    // keyboard icon is offered only when text is allowed.
    isShowText_ = firmware.find(kNoTextFirmware) == std::string::npos;
    isShowTextfield_ = true;
    if (isShowText_)
        setVoiceButtonImages("chat_bottom_keyboard_nor.png", "chat_bottom_keyboard_press.png");
    else
        setVoiceButtonImages("chat_bottom_voice_nor.png", "chat_bottom_voice_nor.png");
}

// Sets the picture for the button's normal state and for its pressed state.
void AudioViewController::setVoiceButtonImages(const char* normal, const char* highlighted) {
    voiceBtn_->setImage(gfx::Image::named(normal));
    voiceBtn_->setImage(gfx::Image::named(highlighted), ui::ControlStateHighlighted);
}

void AudioViewController::buildOverlay() {
    const double width = view()->bounds().width();
    // The overlay is a 150-point square centered in the view: a 375-wide view gives x = 112.5.
    const double side = 150;
    const double x = (width - side) / 2;
    const double y = (view()->bounds().height() - side) / 2;
    bgImageView_ = std::make_shared<ui::ImageView>(ui::Rect(x, y, side, side));
    // Opaque: the rows beneath would show through a translucent box and muddle its text.
    bgImageView_->setBackgroundColor(gfx::Color::fromRGB255(51, 51, 51));
    bgImageView_->layer().setCornerRadius(8);
    imageView_ = std::make_shared<ui::ImageView>(ui::Rect(x + 35, y + 15, 80, 90));
    audioLabel_ = std::make_shared<ui::Label>(ui::Rect(x + 5, y + 110, side - 10, 30));
    audioLabel_->setFont(gfx::Font::systemFont(12));
    audioLabel_->setTextColor(gfx::Color::white());
    audioLabel_->setTextAlignment(ui::TextAlignment::Center);
    audioLabel_->setNumberOfLines(2);
    for (const auto& part :
         {std::static_pointer_cast<ui::View>(bgImageView_), std::static_pointer_cast<ui::View>(imageView_),
          std::static_pointer_cast<ui::View>(audioLabel_)})
        view()->addSubview(part);
    // It stays hidden until the first meter tick of a recording.
    showOverlay(false);
}

void AudioViewController::showOverlay(bool shown) {
    imageView_->setHidden(!shown);
    bgImageView_->setHidden(!shown);
    audioLabel_->setHidden(!shown);
}

void AudioViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    ScreenNavigationBar::tint(*this);
    // Scrolls to the last row, so the newest message is in view.
    if (!listVoice_.empty())
        tableView_->scrollToRowAtIndexPath({0, static_cast<int>(listVoice_.size()) - 1});
}

void AudioViewController::viewDidAppear(bool) {
    watchRelease_.screenDidAppear(*this);
}

// Polling stops when the screen goes.
void AudioViewController::viewWillDisappear(bool) {
    if (refreshTimer_)
        refreshTimer_->invalidate();
    refreshTimer_.reset();
}

void AudioViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

// With text allowed and the speak button showing, the first branch shows the field and offers the
// voice icon. Otherwise the speak button returns, and the icon goes back to the keyboard only when
// text is allowed.
void AudioViewController::voiceBtn() {
    if (isShowText_ && isShowTextfield_) {
        isShowTextfield_ = false;
        speakButton_->setHidden(true);
        textField_->setHidden(false);
        setVoiceButtonImages("chat_bottom_voice_nor.png", "chat_bottom_voice_press.png");
        return;
    }
    speakButton_->setHidden(false);
    textField_->setHidden(true);
    if (isShowText_) {
        isShowTextfield_ = true;
        setVoiceButtonImages("chat_bottom_keyboard_nor.png", "chat_bottom_keyboard_press.png");
    } else {
        setVoiceButtonImages("chat_bottom_voice_nor.png", "chat_bottom_voice_press.png");
    }
}

// Mono 16-bit at kVoiceSampleRate; metering has to be on for detectionVoice to read peak power.
media::RecordSettings AudioViewController::getAudioSetting() {
    media::RecordSettings settings;
    settings.sampleRate = media::kVoiceSampleRate;
    settings.channels = 1;
    settings.bitDepth = 16;
    settings.meteringEnabled = true;
    return settings;
}

// Also stores the path in urlStr_, which convertRecording reads, so the recorder must be made
// through here before any conversion.
std::string AudioViewController::getSavePath() {
    urlStr_ = documentsFile(kRecordingFile);
    return urlStr_;
}

// The recorder is made on demand after switching the session to recording. stopRecorder drops it,
// so each press makes a new recorder that records again to the same file.
media::AudioRecorder* AudioViewController::audioRecorder() {
    if (!recorder_) {
        media::AudioSession::shared().setCategory(media::AudioSessionCategory::Record);
        recorder_ = media::AudioRecorder::create(getSavePath(), getAudioSetting());
        if (recorder_)
            recorder_->setMeteringEnabled(true);
    }
    return recorder_.get();
}

void AudioViewController::speakStar() {
    speakLabel_->setHidden(true);
    recordCountdown = kRecordSeconds;
    media::AudioRecorder* recorder = audioRecorder();
    // Without a recording under way nothing is measured or sent on release: never an earlier file.
    if (!recorder || !recorder->prepareToRecord() || !recorder->record()) {
        recorder_.reset();
        recording_ = Recording::None;
        speakLabel_->setHidden(false);
        return;
    }
    recorder->setMeteringEnabled(true);
    // Running is the only state in which a slide-off cancels; time_ counts the seconds sent as the
    // voice's length.
    recording_ = Recording::Running;
    time_ = 0;
    const std::weak_ptr<AudioViewController> weak =
        std::static_pointer_cast<AudioViewController>(shared_from_this());
    // One tick a kTickInterval counts the seconds; the meter timer refreshes the overlay every
    // kMeterInterval.
    audioTimer_ = core::Timer::scheduledTimer(kTickInterval, true, [weak](core::Timer&) {
        if (const auto screen = weak.lock())
            screen->time();
    });
    lenTimer_ = core::Timer::scheduledTimer(kMeterInterval, true, [weak](core::Timer&) {
        if (const auto screen = weak.lock())
            screen->detectionVoice();
    });
}

// Every meter tick shows the overlay again and writes the seconds left, with a level picture
// chosen from channel 0's peak power.
void AudioViewController::detectionVoice() {
    if (!recorder_)
        return;
    recorder_->updateMeters();
    showOverlay(true);
    audioLabel_->setText(core::localized("slide_cancel") + " " + core::localized("and_then_there_were") +
                         std::to_string(recordCountdown) + core::localized("second"));
    imageView_->setImage(gfx::Image::named(chat::recordLevelImage(recorder_->peakPowerForChannel(0))));
}

// After kRecordSeconds ticks the countdown reaches 0: the timers stop, recording ends and the
// alert asks whether to send.
void AudioViewController::time() {
    ++time_;
    --recordCountdown;
    if (recordCountdown > 0)
        return;
    stopTimers();
    showOverlay(false);
    recordCountdown = kRecordSeconds;
    timeUpAlert_ = std::make_shared<ui::AlertView>(
        core::localized("prompt"), core::localized("recording_time_up_to_15_seconds"),
        std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), std::nullopt,
        std::vector<std::string>{core::localized("OK"), core::localized("cancel")});
    timeUpAlert_->show();
    stopRecorder();
    recording_ = Recording::TimeUp;
    // The recording is converted now, without a toast, so the alert's answer only has to read
    // timeUpReady_.
    timeUpReady_ = convertRecording(false);
}

// Stops only the two recording timers; the poll timer keeps running.
void AudioViewController::stopTimers() {
    for (auto* timer : {&audioTimer_, &lenTimer_}) {
        if (*timer)
            (*timer)->invalidate();
        timer->reset();
    }
}

void AudioViewController::stopRecorder() {
    if (recorder_)
        recorder_->stop();
    recorder_.reset();
}

// The length in seconds is the sample count over kVoiceSampleRate. A missing file or a recording
// shorter than kShortestVoice sends nothing, and the toast shows only when the caller asks for it.
bool AudioViewController::convertRecording(bool toastWhenShort) {
    const auto samples = media::readWavSamples(urlStr_);
    if (!samples || static_cast<double>(samples->size()) / media::kVoiceSampleRate < kShortestVoice) {
        if (toastWhenShort)
            ui::kit::Toast::show(core::localized("record_too_short"), 3.0, kToastOffset);
        return false;
    }
    const auto amr = media::AmrConverter::encode(*samples);
    if (!amr || !core::writeFileInPlace(documentsFile(kAmrFile), *amr))
        return false;
    // music_ keeps the AMR bytes as hex text for upLoadAudio.
    music_ = core::hexText(*amr);
    return true;
}

// The state is read before anything is reset. A press that slid off and came back inside still
// sends what was recorded up to the slide-off, because stopAudio stopped the recorder but left the
// file.
void AudioViewController::speakBegin() {
    const Recording state = recording_;
    stopTimers();
    showOverlay(false);
    speakLabel_->setHidden(false);
    // After the time-up the alert decides; without a recording there is nothing to send.
    if (state != Recording::Running && state != Recording::SlidOff)
        return;
    recording_ = Recording::None;
    stopRecorder();
    if (convertRecording(true))
        upLoadAudio();
}

// Only a recording under way is cancelled; the overlay stays visible with the cancel text until
// release.
void AudioViewController::stopAudio() {
    if (recording_ != Recording::Running)
        return;
    audioLabel_->setText(core::localized("release_canceled"));
    imageView_->setImage(gfx::Image::named("record_cancel"));
    stopTimers();
    stopRecorder();
    recording_ = Recording::SlidOff;
}

// Release outside throws the recording away, but a TimeUp state is kept, so the open alert still
// decides.
void AudioViewController::stopSendAudio() {
    showOverlay(false);
    stopTimers();
    stopRecorder();
    if (recording_ != Recording::TimeUp)
        recording_ = Recording::None;
    speakLabel_->setHidden(false);
}

// Only the time-up alert is handled. Button 0 is OK, which sends only if the conversion succeeded;
// any answer clears the state.
void AudioViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    if (&alertView != timeUpAlert_.get())
        return;
    timeUpAlert_.reset();
    recording_ = Recording::None;
    if (buttonIndex == 0 && timeUpReady_)
        upLoadAudio();
    timeUpReady_ = false;
}

// Sends the hex and time_ seconds with kSendTag; any accepted reply reloads the list.
void AudioViewController::upLoadAudio() {
    watchRelease_.send(
        ServiceActions::sendDeviceVoiceHex(UnheldWatch::named(deviceModel_.DeviceID), music_, time_),
        asDelegate(), kSendTag);
}

// Sends the text held in message_ with its length from msg_len_, under the same kSendTag as
// voices.
void AudioViewController::upLoadMessage() {
    watchRelease_.send(
        ServiceActions::sendDeviceText(UnheldWatch::named(deviceModel_.DeviceID), message_, msg_len_),
        asDelegate(), kSendTag);
}

// Text over kMaxTextUnits UTF-16 units is refused and left in the field; the alert has no
// delegate. Either way the return is handled here.
bool AudioViewController::textFieldShouldReturn(ui::TextField& textField) {
    const std::string text = textField.text();
    if (chat::utf16Units(text) > kMaxTextUnits) {
        lengthAlert_ =
            std::make_shared<ui::AlertView>(core::localized("prompt"), core::localized("voice_alert_leght"),
                                            std::weak_ptr<ui::AlertViewDelegate>(), std::nullopt,
                                            std::vector<std::string>{core::localized("OK")});
        lengthAlert_->show();
        return true;
    }
    message_ = text;
    msg_len_ = chat::textMessageLength(text);
    upLoadMessage();
    textField.setText("");
    textField.resignFirstResponder();
    return true;
}

void AudioViewController::viewTapped() {
    textField_->resignFirstResponder();
}

// Lifts the view by the keyboard's height, then keeps the list under the navigation bar.
void AudioViewController::keyboardWasShown() {
    auto frame = view()->frame();
    frame.origin.y = keyboardLift();
    view()->setFrame(frame);
    placeList();
}

void AudioViewController::keyboardWillBeHidden() {
    auto frame = view()->frame();
    frame.origin.y = 0;
    view()->setFrame(frame);
    placeList();
}

// The lifted view would carry the list's upper rows under the translucent navigation bar: the list
// starts where the bar ends, wherever the view stands, and keeps showing the rows it showed.
void AudioViewController::placeList() {
    // Worked: a view lifted to y = −270 gives top = 64 + 270 = 334 and moved = 270. The list loses
    // 270 points at its top, keeps its bottom, and its offset grows by 270 so the same rows stay
    // in view; hiding the keyboard moves it back by −270.
    const double top = kListTop - std::min(0.0, view()->frame().y());
    ui::Rect frame = tableView_->frame();
    const double moved = top - frame.y();
    // An unchanged top needs no work, so a second keyboard notice does not shift the offset twice.
    if (moved == 0)
        return;
    const ui::Point offset = tableView_->contentOffset();
    tableView_->setFrame({frame.x(), top, frame.width(), std::max(0.0, frame.maxY() - top)});
    const double lowest = tableView_->minimumContentOffset().y;
    // highest is kept at least lowest, so the clamp has a valid range when the content is shorter
    // than the list.
    const double highest = std::max(lowest, tableView_->maximumContentOffset().y);
    tableView_->setContentOffset({offset.x, std::clamp(offset.y + moved, lowest, highest)});
}

void AudioViewController::getLoad() {
    watchRelease_.send(ServiceActions::getDeviceVoice(UnheldWatch::named(deviceModel_.DeviceID)),
                       asDelegate(), kGetVoiceTag);
}

void AudioViewController::getLoadNew() {
    getLoad();
}

// Only the voice-list reply stores rows; a send reply just reloads the list from the store.
void AudioViewController::WebServiceGetCompleted(WebService& request) {
    // Both replies show nothing for a refusal other than an ended sign-in.
    serviceReplyConvention(
        request, *this,
        [&](const ServiceReply& accepted) {
            if (request.tag() == kGetVoiceTag)
                storeVoiceList(accepted.object.value("VoiceList", nlohmann::json()));
            reloadList();
        },
        {}, Refusals::Quiet);
}

// Anything but an array is ignored, and entries that are not objects are skipped; all rows are
// stored in one transaction through addAudioWithDeviceVoiceId.
void AudioViewController::storeVoiceList(const nlohmann::json& list) {
    if (!list.is_array())
        return;
    auto& store = DataManager::shareInstance();
    store.inTransaction([&] {
        for (const auto& entry : list) {
            if (!entry.is_object())
                continue;
            AudioModel row;
            row.DeviceVoiceId = net::jsonText(entry, "DeviceVoiceId");
            row.DeviceID = net::jsonText(entry, "DeviceID");
            row.State = net::jsonText(entry, "State");
            row.Type = net::jsonText(entry, "Type");
            row.ObjectId = net::jsonText(entry, "ObjectId");
            row.Mark = net::jsonText(entry, "Mark");
            row.Path = net::jsonText(entry, "Path");
            row.Length = net::jsonText(entry, "Length");
            row.MsgType = net::jsonText(entry, "MsgType");
            row.CreateTime = net::jsonText(entry, "CreateTime");
            row.UpdateTime = net::jsonText(entry, "UpdateTime");
            store.addAudioWithDeviceVoiceId(row);
        }
    });
}

// When the last decelerating drag moved toward the end of the list, the view is first brought to
// the row that was last before the reload.
void AudioViewController::reloadList() {
    const int shownBefore = tableView_->numberOfRowsInSection(0);
    listVoice_ = DataManager::shareInstance().isSelectAudioTable(deviceModel_.DeviceID);
    if (isdownscroll_ && shownBefore > 0)
        tableView_->scrollToRowAtIndexPath({0, shownBefore - 1});
    tableView_->reloadData();
}

int AudioViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(listVoice_.size());
}

// MsgType 1 is a text row, whose height follows its cached body; voices keep the fixed height.
std::optional<double> AudioViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                   const ui::IndexPath& indexPath) {
    const AudioModel& message = listVoice_.at(static_cast<std::size_t>(indexPath.row));
    return number(message.MsgType) == 1 ? textRowHeight(messageKey(message)) : AudioTableViewCell::kRowHeight;
}

// The id and the path joined by a newline identify the message for fetches that return after the
// cell has been reused.
std::string AudioViewController::messageKey(const AudioModel& message) {
    return message.DeviceVoiceId.value_or("") + "\n" + message.Path.value_or("");
}

// Own means Type 3 and an ObjectId equal to the stored UserId.
bool AudioViewController::isOwn(const AudioModel& message) const {
    return number(message.Type) == 3 && message.ObjectId == defaults().string("UserId");
}

std::shared_ptr<ui::TableViewCell>
AudioViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const AudioModel& message = listVoice_.at(static_cast<std::size_t>(indexPath.row));
    const bool own = isOwn(message);
    // Both registered classes derive from AudioTableViewCell, so the static cast holds for either
    // reuse identifier.
    auto cell = std::static_pointer_cast<AudioTableViewCell>(tableView.dequeueReusableCell(
        own ? SendAudioTableViewCell::kReuseIdentifier : ReplyAudioTableViewCell::kReuseIdentifier,
        indexPath));
    cell->setShownMessage(messageKey(message));
    fillSender(*cell, message, own);
    cell->timeLabel()->setText(chat::shownTime(message.CreateTime.value_or("")));
    // Reused cells still carry their earlier target, so it is removed before beginPlay is added
    // again. The tag is the row that beginPlay reads.
    cell->listButton()->removeActions(ui::ControlEventTouchUpInside);
    cell->listButton()->setTag(indexPath.row);
    cell->listButton()->setTitle(std::string());
    if (number(message.MsgType) == 1)
        fillTextRow(*cell, message);
    else
        fillVoiceRow(*cell, message, indexPath.row);
    return cell;
}

void AudioViewController::fillSender(AudioTableViewCell& cell, const AudioModel& message, bool own) {
    ui::cancelImageLoad(*cell.headImage());
    // A received message whose Type is not 3 is shown as the watch itself, with the baby's name
    // and photo.
    if (!own && number(message.Type) != 3) {
        cell.nameLabel()->setText(deviceModel_.BabyName.value_or(""));
        const std::string photo = deviceModel_.Photo.value_or("");
        if (photo.empty())
            cell.headImage()->setImage(gfx::Image::named("user_head_normal"));
        else
            ui::setImageWithUrl(cell.headImage(), IFile::imageUrl(photo),
                                gfx::Image::named("user_head_normal"));
        return;
    }
    std::optional<ContactModel> sender;
    // The last contact with a matching ObjectId wins; with none, the name is empty and the picture
    // is head_0.
    for (const ContactModel& contact :
         DataManager::shareInstance().isSelectContactTable(deviceModel_.BindNumber)) {
        if (contact.ObjectId == message.ObjectId)
            sender = contact;
    }
    cell.nameLabel()->setText(sender ? sender->Relationship.value_or("") : "");
    const auto relationPicture =
        gfx::Image::named("head_" + std::to_string(sender ? number(sender->Photo) : 0));
    const std::string headImg = sender ? sender->HeadImg.value_or("") : "";
    if (headImg.empty())
        cell.headImage()->setImage(relationPicture);
    else
        ui::setImageWithUrl(cell.headImage(), IFile::imageUrl(headImg), relationPicture);
}

void AudioViewController::fillVoiceRow(AudioTableViewCell& cell, const AudioModel& message, int row) {
    cell.playingImage()->setHidden(false);
    cell.lengthLabel()->setHidden(false);
    cell.msgLabel()->setHidden(true);
    const long long seconds = number(message.Length);
    char length[32];
    // Worked: a Length of "0" or a missing one shows 1″, and "12" shows 12″.
    std::snprintf(length, sizeof length, "%lld\u2033", seconds < 1 ? 1LL : seconds);
    cell.lengthLabel()->setText(length);
    // When voiceBubble gives nothing, the layout frame and the default bubble images are used.
    const auto bubble = chat::voiceBubble(seconds, cell.isOwn(), view()->bounds().width());
    ui::Rect frame = cell.layoutBubbleFrame();
    if (bubble) {
        frame.origin.x = bubble->x;
        frame.size.width = bubble->width;
    }
    cell.setBubbleFrame(frame);
    cell.listButton()->setBackgroundImage(
        gfx::Image::named(bubble ? bubble->image : (cell.isOwn() ? "send_1" : "reply_1")));
    // The signal sits 30 points in from the right of an own bubble and 10 points in from the left
    // of a received one. The length label sits outside the bubble, 44 points left of an own bubble
    // or 4 points right of a received one.
    cell.playingImage()->setFrame({cell.isOwn() ? frame.width() - 30 : 10, 6, 20, 20});
    cell.lengthLabel()->setFrame({cell.isOwn() ? frame.x() - 44 : frame.maxX() + 4, frame.y() + 8, 40, 18});
    cell.lengthLabel()->setTextAlignment(cell.isOwn() ? ui::TextAlignment::Right : ui::TextAlignment::Left);
    if (cell.iconImage()) {
        const auto files = VoiceCachePath::forPath(core::Paths::documents(), message.Path.value_or(""));
        // The mark goes away once the decoded WAV exists or while this row plays.
        cell.iconImage()->setHidden(fileExists(files.decoded) || playingRow_ == row);
    }
    const auto self = std::static_pointer_cast<AudioViewController>(shared_from_this());
    cell.listButton()->addTarget(self, &AudioViewController::beginPlay, ui::ControlEventTouchUpInside);
    // Any row other than playingRow_ is stopped, so a reused cell never carries an earlier row's
    // animation.
    if (playingRow_ == row)
        cell.startPlaying();
    else
        cell.stopPlaying();
}

void AudioViewController::fillTextRow(AudioTableViewCell& cell, const AudioModel& message) {
    cell.stopPlaying();
    cell.playingImage()->setHidden(true);
    cell.lengthLabel()->setHidden(true);
    cell.msgLabel()->setHidden(false);
    ui::Rect frame = cell.layoutBubbleFrame();
    // The bubble starts 220 points wide; an own one ends 50 from the right edge: on 375, x = 105.
    frame.size.width = 220;
    if (cell.isOwn())
        frame.origin.x = view()->bounds().width() - 50 - frame.width();
    cell.setBubbleFrame(frame);
    cell.listButton()->setBackgroundImage(gfx::Image::named(cell.isOwn() ? "send_msg_4" : "reply_msg_4"));
    const std::string key = cell.shownMessage();
    // A body fetched before shows at once, so that a refresh of the list never empties its bubble;
    // the fetch below brings it again.
    if (const auto known = shownTexts_.find(key); known != shownTexts_.end())
        showText(cell, known->second);
    else
        cell.msgLabel()->setText("");
    const std::string path = message.Path.value_or("");
    const auto files = VoiceCachePath::forPath(core::Paths::documents(), path);
    // A text row's unheard mark follows whether its textMark file exists.
    if (cell.iconImage())
        cell.iconImage()->setHidden(fileExists(files.textMark));
    const std::weak_ptr<AudioViewController> weak =
        std::static_pointer_cast<AudioViewController>(shared_from_this());
    // The body is fetched each time the row is filled. The callback saves it, caches it under the
    // key, fills every visible cell still showing that key, and refits the rows only when the
    // height changed.
    fetcher_.fetch(path, [weak, key, fetched = files.fetched](const std::optional<std::string>& body) {
        const auto screen = weak.lock();
        if (!screen || !body)
            return;
        core::writeFileInPlace(fetched, *body);
        // Comparing the heights spares a relayout when a refresh brings the same body again.
        const double heightBefore = screen->textRowHeight(key);
        screen->shownTexts_[key] = *body;
        // Only a cell still showing this message takes the text.
        for (const auto& visible : screen->tableView_->visibleCells()) {
            auto row = std::dynamic_pointer_cast<AudioTableViewCell>(visible);
            if (row && row->shownMessage() == key)
                screen->showText(*row, *body);
        }
        if (screen->textRowHeight(key) != heightBefore)
            screen->fitRowsToTheirTexts();
    });
}

void AudioViewController::showText(AudioTableViewCell& cell, const std::string& text) {
    cell.msgLabel()->setText(text);
    // The bubble hugs its text, on the row's side; the label clears the bubble's tail.
    const ui::Size size = AudioTableViewCell::textBubbleSize(text);
    ui::Rect bubble = cell.listButton()->frame();
    // An own bubble keeps its right edge: with the edge at 325 and a new width of 130, x becomes
    // 195.
    const double right = bubble.maxX();
    bubble.size = size;
    if (cell.isOwn())
        bubble.origin.x = right - bubble.width();
    cell.setBubbleFrame(bubble);
    // The label sits 10 points in on own bubbles and 18 on received ones, and is 28 narrower and
    // 12 lower than the bubble.
    cell.msgLabel()->setFrame({cell.isOwn() ? 10.0 : 18.0, 6,
                               bubble.width() - AudioTableViewCell::kTextMargins, bubble.height() - 12});
    // When no image matches the length, the earlier background stays.
    if (const auto image = chat::textBubbleImage(chat::utf16Units(text), cell.isOwn()))
        cell.listButton()->setBackgroundImage(gfx::Image::named(*image));
}

// A message whose body has not arrived keeps kRowHeight.
double AudioViewController::textRowHeight(const std::string& messageKey) const {
    const auto shown = shownTexts_.find(messageKey);
    return shown == shownTexts_.end() ? AudioTableViewCell::kRowHeight
                                      : AudioTableViewCell::rowHeightForBubble(
                                            AudioTableViewCell::textBubbleSize(shown->second).height);
}

void AudioViewController::fitRowsToTheirTexts() {
    // A list read at its end stays there as its rows grow.
    const bool atEnd = tableView_->contentOffset().y >= tableView_->maximumContentOffset().y;
    tableView_->updateRowHeights();
    if (atEnd)
        tableView_->setContentOffset({tableView_->contentOffset().x, tableView_->maximumContentOffset().y});
}

// Casts to the chat row; the result is empty when the table gives no cell for that row.
std::shared_ptr<AudioTableViewCell> AudioViewController::visibleCell(int row) {
    return std::dynamic_pointer_cast<AudioTableViewCell>(tableView_->cellForRowAtIndexPath({0, row}));
}

// Tapping the playing row stops it, while tapping another row stops the current one and starts
// that one; the row is also saved under "btn".
void AudioViewController::beginPlay(ui::Control& bubble) {
    const int row = bubble.tag();
    if (row < 0 || static_cast<std::size_t>(row) >= listVoice_.size())
        return;
    defaults().set("btn", row);
    const std::optional<int> wasPlaying = playingRow_;
    endPlayback();
    if (wasPlaying == row)
        return;
    playingRow_ = row;
    // The message is copied, since a reload can replace listVoice_ before the fetch returns.
    const AudioModel message = listVoice_[static_cast<std::size_t>(row)];
    const std::string path = message.Path.value_or("");
    const auto files = VoiceCachePath::forPath(core::Paths::documents(), path);
    if (fileExists(files.decoded)) {
        startPlayback(row, files.decoded.string());
        return;
    }
    // A voice that was never fetched, or failed to decode, is fetched again.
    const std::weak_ptr<AudioViewController> weak =
        std::static_pointer_cast<AudioViewController>(shared_from_this());
    const std::string id = message.DeviceVoiceId.value_or("");
    fetcher_.fetch(path, [weak, row, id, files](const std::optional<std::string>& body) {
        const auto screen = weak.lock();
        if (!screen)
            return;
        // Decoded only when the body was written and converted; after a failed decode the WAV is
        // removed, so a broken file is never taken as playable.
        const bool decoded = body && core::writeFileInPlace(files.fetched, *body) &&
                             media::AmrConverter::amrToWav(files.fetched.string(), files.decoded.string());
        if (!decoded && body) {
            std::error_code ignored;
            std::filesystem::remove(files.decoded, ignored);
        }
        // The result plays only if the row is still the one wanted and still holds the same
        // message id, since the list may have been reloaded meanwhile.
        const bool stillWanted =
            screen->playingRow_ == row && static_cast<std::size_t>(row) < screen->listVoice_.size() &&
            screen->listVoice_[static_cast<std::size_t>(row)].DeviceVoiceId.value_or("") == id;
        if (!stillWanted)
            return;
        if (decoded)
            screen->startPlayback(row, files.decoded.string());
        else
            screen->endPlayback();
    });
}

// Switches the session to playback; any failure to make, prepare or start the player clears
// playingRow_ through endPlayback.
void AudioViewController::startPlayback(int row, const std::string& decodedPath) {
    auto& session = media::AudioSession::shared();
    session.setCategory(media::AudioSessionCategory::Playback);
    session.setActive(true);
    audioPlayer_ = media::AudioPlayer::create(decodedPath);
    if (!audioPlayer_ || !audioPlayer_->prepareToPlay()) {
        endPlayback();
        return;
    }
    audioPlayer_->setDelegate(std::dynamic_pointer_cast<media::AudioPlayerDelegate>(shared_from_this()));
    if (!audioPlayer_->play()) {
        endPlayback();
        return;
    }
    // Below system version 8.0 the animation and mark are left alone, though the sound plays.
    if (ui::Device::shared().systemVersionNumber() < 8.0)
        return;
    if (const auto cell = visibleCell(row)) {
        cell->startPlaying();
        if (cell->iconImage())
            cell->iconImage()->setHidden(true);
    }
}

// Stops the visible cell's animation; an off-screen cell stops when fillVoiceRow fills it again,
// since playingRow_ is then empty.
void AudioViewController::endPlayback() {
    if (audioPlayer_)
        audioPlayer_->stop();
    audioPlayer_.reset();
    if (!playingRow_)
        return;
    const int row = *playingRow_;
    playingRow_.reset();
    if (const auto cell = visibleCell(row))
        cell->stopPlaying();
}

// A finish from a player that is no longer the current one is ignored.
void AudioViewController::audioPlayerDidFinishPlaying(media::AudioPlayer& player, bool) {
    if (&player != audioPlayer_.get())
        return;
    endPlayback();
}

void AudioViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    dragStartOffset_ = scrollView.contentOffset().y;
}

void AudioViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    // Only drags that keep moving set the direction: true when the offset grew, that is when the
    // list moved toward its later rows.
    if (willDecelerate)
        isdownscroll_ = scrollView.contentOffset().y > dragStartOffset_;
}
