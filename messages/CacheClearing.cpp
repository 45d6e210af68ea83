#include "messages/CacheClearing.h"

#include "store/DataManager.h"

#include <system_error>

void CacheClearing::clear(const std::filesystem::path& documents) {
    DataManager& manager = DataManager::shareInstance();
    manager.dropShortMessage();
    manager.dropMessage();
    manager.dropAudioTable();
    manager.dropPhotoTable();
    manager.createShortMessage();
    manager.createAudioTable();
    manager.createMessageRecord();
    manager.createPhoto();
    manager.dropLocationCache();
    manager.createLocationCache();

    // The error forms: an unreadable folder or a file that will not go leaves the rest to be cleared.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(documents, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code kind;
        if (entry->is_regular_file(kind) && entry->path().extension() == ".wav")
            std::filesystem::remove(entry->path(), kind);
    }
}
