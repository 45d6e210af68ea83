/*
 * Looks up localized texts in .strings tables read from the resources' localization folder. The
 * process language is chosen lazily from the first preferred language and mapped to one of the
 * tables zh-Hans, zh-Hant or en, and its table is read on the first lookup. Both are kept in a
 * shared state under one mutex, and setLanguage replaces the language and drops the table so that
 * the next lookup reads the new one. localizedIn keeps its own cache of tables per language, apart
 * from that state. A missing key, or a missing file, yields the key itself.
 */
#include "platform/core/Localization.h"

#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>

namespace core {

namespace {

using Table = std::map<std::string, std::string>;

// Reads `"key" = "value";` entries with \" \\ \n \t escapes and // or /* */ comments. An entry
// that cannot be read is reported and skipped up to the next ';'.
class StringsParser {
public:
    StringsParser(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {}

    // Each pass starts at something other than a blank or a comment; a later entry with the same
    // key replaces an earlier one, and a failed entry is reported with the line where it began.
    Table parse() {
        Table table;
        while (skipSpaceAndComments()) {
            const std::size_t entryLine = line_;
            std::optional<std::string> key = quoted();
            std::optional<std::string> value;
            if (key && expect('='))
                value = quoted();
            if (value && expect(';')) {
                table.insert_or_assign(std::move(*key), std::move(*value));
                continue;
            }
            std::cerr << "quorvane: " << source_ << ":" << entryLine << ": unreadable entry skipped\n";
            skipPast(';');
        }
        return table;
    }

private:
    bool atEnd() const { return at_ >= text_.size(); }
    char peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    // Lines are counted only when a newline is stepped over here; the jumps over comment
    // delimiters never pass one.
    void advance() {
        if (text_[at_] == '\n')
            ++line_;
        ++at_;
    }

    // Answers whether anything but blanks and comments is left.
    bool skipSpaceAndComments() {
        while (!atEnd()) {
            if (std::isspace(static_cast<unsigned char>(peek()))) {
                advance();
            } else if (peek() == '/' && peek(1) == '/') {
                while (!atEnd() && peek() != '\n')
                    advance();
            } else if (peek() == '/' && peek(1) == '*') {
                at_ += 2;
                while (!atEnd() && !(peek() == '*' && peek(1) == '/'))
                    advance();
                // An unterminated comment runs to the end of the text; min keeps at_ from passing
                // the end.
                at_ = std::min(at_ + 2, text_.size());
            } else {
                return true;
            }
        }
        return false;
    }

    bool expect(char c) {
        skipSpaceAndComments();
        if (peek() != c || atEnd())
            return false;
        advance();
        return true;
    }

    std::optional<std::string> quoted() {
        skipSpaceAndComments();
        if (atEnd() || peek() != '"')
            return std::nullopt;
        advance();
        std::string text;
        while (!atEnd()) {
            const char c = peek();
            advance();
            if (c == '"')
                return text;
            // A plain character, or a backslash with nothing after it, is kept as it is.
            if (c != '\\' || atEnd()) {
                text.push_back(c);
                continue;
            }
            const char escaped = peek();
            advance();
            switch (escaped) {
            case 'n':
                text.push_back('\n');
                break;
            case 't':
                text.push_back('\t');
                break;
            default: // \" \\ and anything else stand for the character itself
                text.push_back(escaped);
                break;
            }
        }
        // Reached only when the text ends before the closing quote.
        return std::nullopt;
    }

    void skipPast(char c) {
        while (!atEnd()) {
            const char current = peek();
            advance();
            if (current == c)
                return;
        }
    }

    std::string_view text_;
    std::string source_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

// Shared by localized, language and setLanguage, each of which holds mutex while it reads or fills
// language and table.
struct State {
    std::mutex mutex;
    std::optional<std::string> language;
    std::optional<Table> table;
};

State& state() {
    static State shared;
    return shared;
}

// Callers hold shared.mutex; only the first preferred language counts, so zh_TW gives zh-Hant and
// fr gives en.
std::string chosenLanguage(State& shared) {
    if (!shared.language)
        shared.language = Localization::tableForLanguage(Localization::preferredLanguages().front());
    return *shared.language;
}

Table readTable(const std::string& language) {
    const auto file = Paths::resources() / "localization" / (language + ".strings");
    const std::optional<std::string> text = readFile(file);
    // An unreadable file gives an empty table, so every lookup returns its key.
    return text ? StringsParser(*text, file.string()).parse() : Table{};
}

const Table& tableOf(State& shared) {
    if (!shared.table)
        shared.table = readTable(chosenLanguage(shared));
    return *shared.table;
}

// Matches the tag as a whole subtag: zh-hans and zh-hans-cn match zh-hans, zh-hansx does not.
bool startsWithTag(const std::string& code, const std::string& tag) {
    return code.size() >= tag.size() && code.compare(0, tag.size(), tag) == 0 &&
           (code.size() == tag.size() || code[tag.size()] == '-');
}

// Turns underscores into hyphens and letters into lower case, so zh_Hant_TW becomes zh-hant-tw.
std::string canonicalCode(std::string code) {
    for (char& c : code) {
        if (c == '_')
            c = '-';
        else
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

// "zh_CN.UTF-8" or "sr_RS@latin" as a language code: "zh-CN", "sr-RS"; nothing for "C" or "POSIX".
std::string codeFromLocaleName(const std::string& name) {
    // Cuts at the first '.' or '@'; an empty name gives an empty code, which callers skip like C.
    std::string code = name.substr(0, name.find_first_of(".@"));
    for (char& c : code) {
        if (c == '_')
            c = '-';
    }
    if (code == "C" || code == "POSIX")
        return {};
    return code;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string localized(const std::string& key) {
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    const Table& table = tableOf(shared);
    const auto found = table.find(key);
    return found != table.end() ? found->second : key;
}

std::string localizedIn(const std::string& table, const std::string& key) {
    static std::mutex mutex;
    static std::map<std::string, Table> tables;
    const std::lock_guard lock(mutex);
    // The table name is mapped like any language code, so zh_TW and zh-Hant share one cached
    // table.
    const std::string language = Localization::tableForLanguage(table);
    auto read = tables.find(language);
    if (read == tables.end())
        read = tables.emplace(language, readTable(language)).first;
    const auto found = read->second.find(key);
    return found != read->second.end() ? found->second : key;
}

std::string Localization::tableForLanguage(const std::string& languageCode) {
    const std::string code = canonicalCode(languageCode);
    // zh-hans and its subtags, and the regions CN and SG, use the simplified table; zh-hant, TW,
    // HK and MO the traditional one; every other code, bare zh included, falls back to en.
    if (startsWithTag(code, "zh-hans") || code == "zh-cn" || code == "zh-sg")
        return "zh-Hans";
    if (startsWithTag(code, "zh-hant") || code == "zh-tw" || code == "zh-hk" || code == "zh-mo")
        return "zh-Hant";
    return "en";
}

std::string Localization::language() {
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    return chosenLanguage(shared);
}

void Localization::setLanguage(const std::string& table) {
    State& shared = state();
    const std::lock_guard lock(shared.mutex);
    // Mapped to a table name, so any language code may be given; the table is read again on the
    // next lookup.
    shared.language = tableForLanguage(table);
    shared.table.reset();
}

std::vector<std::string> Localization::preferredLanguages() {
    // Configured languages win outright; the environment is read only when none are configured.
    if (std::vector<std::string> configured = Configuration::current().preferredLanguages;
        !configured.empty())
        return configured;
    std::vector<std::string> languages;
    // LANGUAGE holds a colon-separated list such as fr_FR:en; LANG is read only when that list
    // yields nothing, and en comes last, so the front() in chosenLanguage never meets an empty
    // list.
    for (const std::string& name : split(environment("LANGUAGE"), ":")) {
        if (std::string code = codeFromLocaleName(name); !code.empty())
            languages.push_back(std::move(code));
    }
    if (languages.empty()) {
        if (std::string code = codeFromLocaleName(environment("LANG")); !code.empty())
            languages.push_back(std::move(code));
    }
    if (languages.empty())
        languages.emplace_back("en");
    return languages;
}

} // namespace core
