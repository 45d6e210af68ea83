/*
 * Keeps an account's feedback entries in the store's "feedback" table. "Feedback" inserts an entry
 * with a due time, "GetFeedback" first answers the entries whose due time has passed and then
 * lists them, and "DeleteFeedback" removes one. An entry is open while its DueAt is set; answering
 * fills Answer and HandleTime and clears DueAt, so each entry is answered once. answerFeedback
 * answers every open entry of the account whatever its due time.
 */
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "simulator/ActionRegistry.h"
#include "simulator/actions/ActionClock.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/FeedbackAnswers.h"
#include "simulator/actions/Replies.h"

#include <chrono>
#include <limits>

namespace simulator {
namespace {

using nlohmann::json;

constexpr const char* kAnswer = "Thank you for telling us. We have looked into it and made a change.";

std::string nowText() { return core::formatDate(core::wallNow(), "yyyy-MM-dd HH:mm:ss"); }

// Answers the account's open entries that fall due at or before dueBy, in the action clock's
// milliseconds; clearing DueAt keeps them out of later runs.
void answerWhere(SimulatorStore& store, const std::string& loginId, long long dueBy) {
    store.database().execute(
        "UPDATE feedback SET Answer = ?, HandleTime = ?, DueAt = NULL WHERE LoginId = ? AND "
        "DueAt IS NOT NULL AND DueAt <= ?",
        {kAnswer, nowText(), loginId, dueBy});
}

// "Feedback": one free text of the account; an empty one is refused.
json feedback(const ServiceCall& call, SimulatorStore& store) {
    const std::string& content = call.value("content");
    if (content.empty())
        return reply(3, "feedback_empty");
    // DueAt is the action clock's milliseconds plus kFeedbackAnswerSeconds: an entry sent at
    // 1000000 ms falls due at 1060000 ms.
    store.database().execute(
        "INSERT INTO feedback (LoginId, Question, CreateTime, Answer, HandleTime, DueAt) VALUES "
        "(?, ?, ?, '', '', ?)",
        {call.value("loginId"), content, nowText(), nowMilliseconds() + kFeedbackAnswerSeconds * 1000LL});
    return reply(1, "feedback_success");
}

// "GetFeedback": the account's entries, oldest first, with the answers given by now.
json getFeedback(const ServiceCall& call, SimulatorStore& store) {
    const std::string& loginId = call.value("loginId");
    // Answering before the query lets entries that have just fallen due show as answered in this
    // same reply.
    answerWhere(store, loginId, nowMilliseconds());
    json entries = json::array();
    const auto rows =
        store.database()
            .query("SELECT Id, Question, CreateTime, Answer, HandleTime FROM feedback WHERE LoginId = ? "
                   "ORDER BY Id",
                   {loginId})
            .value_or(std::vector<db::Row>{});
    for (const db::Row& row : rows) {
        entries.push_back({{"FeedbackID", row.column(0).value_or("")},
                           {"QuestionContent", row.column(1).value_or("")},
                           {"CreateTime", row.column(2).value_or("")},
                           {"AnswerContent", row.column(3).value_or("")},
                           {"HandleTime", row.column(4).value_or("")}});
    }
    json answer = reply(1);
    answer["Arr"] = std::move(entries);
    return answer;
}

// "DeleteFeedback": one of the account's own entries, by "feebackId" (the service's spelling).
json deleteFeedback(const ServiceCall& call, SimulatorStore& store) {
    db::Connection& connection = store.database();
    connection.execute("DELETE FROM feedback WHERE Id = ? AND LoginId = ?",
                       {call.value("feebackId"), call.value("loginId")});
    // The LoginId condition limits deletion to the account's own entries; an unknown id or another
    // account's entry changes no row and gets code 2.
    return connection.changes() > 0 ? reply(1) : reply(2, "delete_fail");
}

} // namespace

void answerFeedback(SimulatorStore& store, const std::string& loginId) {
    // The largest long long as the bound puts every open entry's DueAt within reach.
    answerWhere(store, loginId, std::numeric_limits<long long>::max());
}

void addFeedbackActions(ActionRegistry& registry) {
    registry.add({"Feedback", {{"loginId", "content"}}, true, &feedback});
    registry.add({"GetFeedback", {{"loginId"}}, true, &getFeedback});
    registry.add({"DeleteFeedback", {{"loginId", "feebackId"}}, true, &deleteFeedback});
}

} // namespace simulator
