/*
 * Builds and shows the delete confirmation for one member of the watch.
 */
#include "settings/DeleteMemberAlert.h"

#include "platform/core/Localization.h"
#include "platform/ui/kit/TwoButtonAlert.h"

void confirmMemberDelete(const std::string& name, const std::string& phone, std::function<void()> confirmed) {
    // With a name N and a number P, the message reads: the localised question, ":N(", the
    // localised "phone", ":P)".
    const std::string message = core::localized("whether_delete_members") + ":" + name + "(" +
                                core::localized("phone") + ":" + phone + ")";
    ui::kit::TwoButtonAlert::show(core::localized("delete_members"), message, core::localized("cancel"),
                                  core::localized("OK"), {}, std::move(confirmed));
}
