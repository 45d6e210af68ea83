#pragma once

#include "messages/ChatFileFetcher.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioRecorder.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/AudioModel.h"
#include "store/DeviceModel.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace core {
class Timer;
}
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
} // namespace ui
class AudioTableViewCell;

// The chat with the watch it is opened for: the messages exchanged with it (audio_table, oldest first) and
// an input bar that records a voice while its button is held (at most 15 s, sent as AMR) or, on
// most watches, sends a typed text. It asks "GetDeviceVoice" when it loads, every 2 s while shown
// and on refreshIIIIII; received files come from the file server without blocking the screen and
// are kept under VoiceCachePath; a tapped voice plays until its end or a second tap.
//
// Main thread only: the buttons, the timers, the conversion and the requests (whose replies arrive
// there); refreshIIIIII, posted on the home poll's thread, reaches it through MainThreadObservers.
class AudioViewController : public ui::ViewController,
                            public WebServiceProtocol,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::AlertViewDelegate,
                            public ui::TextFieldDelegate,
                            public media::AudioPlayerDelegate {
public:
    // Request tags.
    static constexpr int kSendTag = 0;
    static constexpr int kGetVoiceTag = 1;

    static constexpr int kRecordSeconds = 15;
    static constexpr double kTickInterval = 1.0;
    // The level meter: often enough to move, never a zero interval that would spin the main loop.
    static constexpr double kMeterInterval = 0.05;
    static constexpr double kPollInterval = 2.0;
    static constexpr double kShortestVoice = 1.0;
    static constexpr std::size_t kMaxTextUnits = 30;
    static constexpr const char* kRecordingFile = "myRecord.wav";
    static constexpr const char* kAmrFile = "myRecord.amr";
    static constexpr const char* kTextPlaceholder = "请输入文字...";

    // Seconds of recording left, one value for the whole program.
    static int recordCountdown;

    explicit AudioViewController(WatchArgument watch);
    ~AudioViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The input bar and recording.
    void voiceBtn();
    void speakStar();
    void time();
    void detectionVoice();
    void speakBegin();
    void stopAudio();
    void stopSendAudio();
    media::AudioRecorder* audioRecorder();
    std::string getSavePath();
    static media::RecordSettings getAudioSetting();
    void upLoadAudio();
    void upLoadMessage();
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void viewTapped();
    void keyboardWasShown();
    void keyboardWillBeHidden();
    void setviewinfo();

    // The list.
    void getLoad();
    void getLoadNew();
    void WebServiceGetCompleted(WebService& request) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) override;
    void beginPlay(ui::Control& bubble);
    void audioPlayerDidFinishPlaying(media::AudioPlayer& player, bool successfully) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    const std::vector<AudioModel>& listVoice() const { return listVoice_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& speakButton() const { return speakButton_; }
    const std::shared_ptr<ui::Label>& speakLabel() const { return speakLabel_; }
    const std::shared_ptr<ui::Button>& voiceButton() const { return voiceBtn_; }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::Label>& audioLabel() const { return audioLabel_; }
    bool isShowText() const { return isShowText_; }
    bool isPlaying() const { return playingRow_.has_value(); }
    const std::string& music() const { return music_; }

private:
    void placeList();
    // Where a recording stands: the time-up and a slide-off end it before the finger lifts.
    enum class Recording { None, Running, SlidOff, TimeUp };

    void buildInputBar();
    void buildOverlay();
    void setVoiceButtonImages(const char* normal, const char* highlighted);
    void showOverlay(bool shown);
    void stopTimers();
    void stopRecorder();
    // Measures and converts the recording into `music`; false when it is too short or unreadable.
    bool convertRecording(bool toastWhenShort);
    void reloadList();
    void storeVoiceList(const nlohmann::json& list);
    void fillVoiceRow(AudioTableViewCell& cell, const AudioModel& message, int row);
    void fillTextRow(AudioTableViewCell& cell, const AudioModel& message);
    void showText(AudioTableViewCell& cell, const std::string& text);
    // Which message a row shows: its DeviceVoiceId and Path.
    static std::string messageKey(const AudioModel& message);
    // A text row's height for the body last fetched for it (the least height before the first).
    double textRowHeight(const std::string& messageKey) const;
    // Lets each row take the height its text needs, keeping a list read at its end there.
    void fitRowsToTheirTexts();
    void fillSender(AudioTableViewCell& cell, const AudioModel& message, bool own);
    bool isOwn(const AudioModel& message) const;
    void startPlayback(int row, const std::string& decodedPath);
    void endPlayback();
    std::shared_ptr<AudioTableViewCell> visibleCell(int row);
    std::shared_ptr<WebServiceProtocol> asDelegate();

    DeviceModel deviceModel_;
    std::vector<AudioModel> listVoice_;
    std::unique_ptr<media::AudioRecorder> recorder_;
    Recording recording_ = Recording::None;
    std::string urlStr_;
    int time_ = 0;
    std::shared_ptr<core::Timer> audioTimer_;
    std::shared_ptr<core::Timer> lenTimer_;
    std::shared_ptr<core::Timer> refreshTimer_;
    std::string music_;
    bool timeUpReady_ = false;
    std::string message_;
    long long msg_len_ = 0;
    bool isShowText_ = false;
    bool isShowTextfield_ = true;
    bool isdownscroll_ = false;
    double dragStartOffset_ = 0;

    std::shared_ptr<media::AudioPlayer> audioPlayer_;
    std::optional<int> playingRow_;
    ChatFileFetcher fetcher_;
    // The body last fetched for each text message, by messageKey: what its row shows and is sized to.
    std::map<std::string, std::string> shownTexts_;
    ui::MainThreadObservers observers_;

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> speakButton_;
    std::shared_ptr<ui::Label> speakLabel_;
    std::shared_ptr<ui::Button> voiceBtn_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> audioLabel_;
    std::shared_ptr<ui::AlertView> timeUpAlert_;
    std::shared_ptr<ui::AlertView> lengthAlert_;
    ScreenWatch watch_;
};
