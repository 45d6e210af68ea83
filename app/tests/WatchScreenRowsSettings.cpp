// The rows of the screens of the watch's settings, phone book, friends and health.
#include "app/tests/WatchScreensTable.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "settings/WatchSetViewController.h"
#include "store/DataManager.h"

namespace {

// The first cell of the table whose row the predicate picks, scrolled into view.
ui::TableViewCell* cellWhere(WatchScreensTest& t, ui::TableView& table,
                             const std::function<bool(int section, int row)>& picks) {
    for (int section = 0; section < table.numberOfSections(); ++section) {
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
            if (!picks(section, row))
                continue;
            table.scrollToRowAtIndexPath({section, row});
            t.person().runPending();
            return table.cellForRowAtIndexPath({section, row}).get();
        }
    }
    return nullptr;
}

WatchSetViewController& watchSettings(ui::ViewController& screen) {
    return dynamic_cast<WatchSetViewController&>(screen);
}

void commandRow(WatchScreensTest& t, WatchSetViewController& settings,
                ServiceActions::DeviceCommand command) {
    for (int section = 0; section < settings.tableView()->numberOfSections(); ++section) {
        for (int row = 0; row < settings.tableView()->numberOfRowsInSection(section); ++row) {
            const WatchSetRow& shown = settings.rows()[section][row];
            if (shown.kind == WatchSetRow::Kind::Command && shown.command == command) {
                t.person().selectRow(*settings.tableView(), {section, row});
                t.person().settle();
                t.person().answerAlert(1);
                return;
            }
        }
    }
    ADD_FAILURE() << "no command row";
}

} // namespace

std::vector<WatchScreenRow> settingsWatchScreenRows() {
    return {
        {"the watch settings",
         typeid(WatchSetViewController),
         [](WatchScreensTest& t) { return t.openRoute("showWatchSet"); },
         {{"the save of a switch",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               WatchSetViewController& settings = watchSettings(screen);
               ui::TableViewCell* cell = cellWhere(t, *settings.tableView(), [&](int section, int row) {
                   return settings.rows()[section][row].switchTag != 0;
               });
               ASSERT_NE(cell, nullptr);
               t.person().tap(*t.person().find<ui::Switch>(cell));
               t.person().tap(*settings.saveBtn());
           },
           "UpdateDeviceSet"},
          {"the restart command",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               commandRow(t, watchSettings(screen), ServiceActions::DeviceCommand::DeviceReset);
           }}},
         [](WatchScreensTest&, ui::ViewController& screen) {
             const auto lily = DataManager::shareInstance().isSelectDeviceSetTable(WatchScreensTest::kLily);
             (void)screen;
             return !lily.empty();
         }},
    };
}
