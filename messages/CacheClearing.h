#pragma once

#include <filesystem>

// What "clear cache" removes: the four message tables (short messages, service messages, chat,
// photos), emptied by dropping and creating them, the address cache, and the ".wav" files directly in
// the folder (decoded voice messages and the last recording). Watches, their settings, phone books,
// friends and last positions stay, and so does every other file (fetched voices, "myRecord.amr", the
// database, the exception report); subfolders are not entered. Nothing is reported: the step always
// ends as done. Runs on the calling thread and waits for the store.
class CacheClearing {
public:
    static void clear(const std::filesystem::path& documents);
};
