/*
 * Loads and saves the player record, keeps the network clock, formats numbers and text, and splits
 * item lists. LoadDataCreatePlayer resets a per-engine guard and blocks it when the stored record
 * could not be read or kept; SaveUserData asks that guard before each write, so loading has to
 * come before saving or an unreadable record could be overwritten. The clock is a UTC base plus
 * the real time elapsed since a mark. Format runs the private formatters and turns their
 * exceptions into one fixed error text.
 */
#include "frame/UtilityGame.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/app/ProtectedPrefs.h"
#include "platform/assets/JsonRecord.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/UtcStamp.h"

namespace {

struct NetworkClock {
    std::optional<DateTime> currentTimeServerTimeZoneZero;
    float timeGetServerTimeSinceLevelLoad = 0;
};
// The device's UTC time at the first use; read outside the statics' construction, which may not
// reach other statics.
NetworkClock& Clock() {
    NetworkClock& clock = vel::Engine::Current().Static<NetworkClock>();
    if (!clock.currentTimeServerTimeZoneZero) clock.currentTimeServerTimeZoneZero = DateTime::UtcNow();
    return clock;
}

// Two digits for each byte, the bytes 0x0a 0xff giving "0aff", so that bytes which are not valid
// text can still be stored as a string.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) out += fmt::format("{:02x}", b);
    return out;
}

// Whether this session may write the record's key. It may not while the stored record could not
// be read (the store would not open) or a damaged one could not be kept aside yet.
struct RecordGuard {
    // NotKeptAside and StoreUnavailable are tried again at each save and can return to Writable.
    // StoredRecordAppeared has no way back in RecordWritable: it lasts until the next load resets
    // the guard, because this session's record was not made from the stored one.
    enum class State { Writable, StoreUnavailable, NotKeptAside, StoredRecordAppeared } state = State::Writable;
    std::string damagedText;  // waiting to be kept aside
};
RecordGuard& Guard() { return vel::Engine::Current().Static<RecordGuard>(); }

// A key of its own for every copy: a second damage never overwrites the first.
std::string NextAsideKey() {
    std::string base = std::string(UtilityGame::kDamagedRecordKey) + "." + vel::UtcStamp(), key = base;
    // Tries the base, then "-2", "-3" and so on until a key is free, which matters when two copies
    // get the same stamp.
    for (int n = 2; vel::ProtectedPrefs::HasKey(key); ++n) key = base + "-" + std::to_string(n);
    return key;
}

// Kept durably before anything can overwrite the record's own key.
bool KeepAside(const std::string& text) {
    std::string key = NextAsideKey();
    bool kept = vel::ProtectedPrefs::SetStringNow(key, text);
    if (kept) vel::Log::Errorf("player record: the unreadable record is kept under \"{}\"", key);
    else vel::Log::Errorf("player record: the unreadable record could NOT be kept under \"{}\"; it is not written over", key);
    return kept;
}

// `text` empty: nothing left to keep (the store kept the damaged file itself).
void Damaged(const std::string& text, const std::string& why) {
    vel::Log::Errorf("player record under \"{}\" could not be read ({}); starting a new record", UtilityGame::kRecordKey, why);
    RecordGuard& guard = Guard();
    // A kept copy leaves the state as the caller set it; only a failed one blocks writing. The
    // text is then held in memory so that RecordWritable can try again at the next save.
    if (text.empty() || KeepAside(text)) return;
    guard.state = RecordGuard::State::NotKeptAside;
    guard.damagedText = text;
}

// Lifts the guard when what blocked it is gone; false while the record must not be written.
bool RecordWritable() {
    RecordGuard& guard = Guard();
    using State = RecordGuard::State;
    if (guard.state == State::NotKeptAside && KeepAside(guard.damagedText)) {
        guard.state = State::Writable;
        guard.damagedText.clear();
    }
    if (guard.state == State::StoreUnavailable && vel::ProtectedPrefs::Store().TryOpen()) {
        vel::ProtectedRead<std::string> read = vel::ProtectedPrefs::ReadString(UtilityGame::kRecordKey);
        switch (read.status) {
            case vel::ProtectedStatus::Absent: guard.state = State::Writable; break;
            case vel::ProtectedStatus::Damaged:
                // Has to come before Damaged, which moves the state to NotKeptAside when the copy
                // fails. In the other order this line would wipe out that block and the damaged
                // record could be written over.
                guard.state = State::Writable;
                Damaged(Hex(read.storedBytes), "found when the store could be opened again");
                break;
            case vel::ProtectedStatus::Value:
                vel::Log::Errorf("player record: the store opens again and holds a record; it is kept, and this "
                                 "session's record is not saved over it");
                guard.state = State::StoredRecordAppeared;
                break;
            case vel::ProtectedStatus::Unavailable: break;
        }
    }
    return guard.state == State::Writable;
}

// "0.#": at most one decimal, no trailing zero decimal.
std::string OneDecimal(double v) {
    std::string text = fmt::format("{:.1f}", v);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

std::string Short(float num, float unit, double step, double scale, const char* suffix) {
    // Cuts instead of rounding: 12390 with unit 100 gives 123, then 12300, and over 1000 that is
    // "12.3K", not "12.4K". It also keeps 999999 at "999.9K" rather than letting it reach "1000K".
    double n = std::trunc(static_cast<double>(num / unit)) * step;
    return OneDecimal(n / scale) + suffix;
}

// --- composite formatting ---

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int Precision(std::string_view format, int fallback) {
    if (format.size() == 1) return fallback;
    int p = 0;
    for (char c : format.substr(1)) {
        // The limit is tested before the next digit is added, so the result is at most 999 and
        // neither overflows nor asks for an enormous width.
        if (c < '0' || c > '9' || p > 99) throw FormatError("bad precision");
        p = p * 10 + (c - '0');
    }
    return p;
}

std::string Grouped(const std::string& digits) {
    std::size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    std::size_t end = digits.find('.');
    if (end == std::string::npos) end = digits.size();
    // Built forwards rather than by inserting: g++ 12 warns wrongly about insert at -O2.
    std::string out = digits.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        // A comma goes in where the digits left before the point are a multiple of three. In
        // "-1234567.50" the digits start at 1 and end at 8, so commas fall before positions 2 and
        // 5: "-1,234,567.50". The i > start test stops "123456" from getting a leading comma.
        if (i > start && (end - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    out += digits.substr(end);
    return out;
}

std::string ZeroPadded(std::int64_t v, int width) {
    // Adding 1 before negating keeps the smallest 64-bit value from overflowing, since its
    // magnitude does not fit a signed integer. The sign is not counted in the width: -5 at width 3
    // gives "-005".
    std::uint64_t magnitude = v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
    return (v < 0 ? "-" : "") + fmt::format("{:0{}}", magnitude, width);
}

std::string FormatInteger(std::int64_t v, std::string_view format) {
    if (format.empty()) return std::to_string(v);
    // "00": at least that many digits
    if (format.find_first_not_of('0') == std::string_view::npos) return ZeroPadded(v, static_cast<int>(format.size()));
    switch (format[0]) {
        case 'D': case 'd': return ZeroPadded(v, Precision(format, 0));
        case 'N': case 'n': return Grouped(fmt::format("{:.{}f}", static_cast<double>(v), Precision(format, 2)));
        case 'F': case 'f': return fmt::format("{:.{}f}", static_cast<double>(v), Precision(format, 2));
        // A negative value prints as its 64-bit two's complement, so -1 gives sixteen F digits.
        case 'X': return fmt::format("{:0{}X}", static_cast<std::uint64_t>(v), Precision(format, 0));
        case 'x': return fmt::format("{:0{}x}", static_cast<std::uint64_t>(v), Precision(format, 0));
        default: throw FormatError("unknown number format");
    }
}

std::string FormatDouble(double v, std::string_view format) {
    if (format.empty()) return fmt::format("{}", v);
    switch (format[0]) {
        case 'N': case 'n': return Grouped(fmt::format("{:.{}f}", v, Precision(format, 2)));
        case 'F': case 'f': return fmt::format("{:.{}f}", v, Precision(format, 2));
        // D, X and the all-zero formats are for integers only; a double given one of them ends as
        // Format's error text.
        default: throw FormatError("unknown number format");
    }
}

std::string FormatArgText(const UtilityGame::FormatArg& arg, std::string_view format) {
    if (const auto* s = std::get_if<std::string>(&arg)) return *s;  // text takes no format
    if (const auto* i = std::get_if<std::int64_t>(&arg)) return FormatInteger(*i, format);
    return FormatDouble(std::get<double>(arg), format);
}

std::size_t ReadNumber(std::string_view f, std::size_t& i) {
    std::size_t start = i, n = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        n = n * 10 + static_cast<std::size_t>(f[i] - '0');
        // Tested at every digit, so n cannot overflow however long the run of digits is. The same
        // limit caps the padding that an alignment can ask for.
        if (n > 1'000'000) throw FormatError("number too large");
        ++i;
    }
    if (i == start) throw FormatError("number expected");
    return n;
}

void SkipSpaces(std::string_view f, std::size_t& i) {
    while (i < f.size() && f[i] == ' ') ++i;
}

// One "{index[,alignment][:format]}" item starting after its "{".
std::string FormatItem(std::string_view f, std::size_t& i, const std::vector<UtilityGame::FormatArg>& args) {
    // For "{0,-6:N0}" with the integer 1234 this reads index 0, alignment -6 and format "N0",
    // makes "1,234" and pads it on the right to six characters. A positive alignment pads on the
    // left, and a text already wide enough is never cut. On return i stands just past the closing
    // brace.
    std::size_t index = ReadNumber(f, i);
    SkipSpaces(f, i);
    long alignment = 0;
    if (i < f.size() && f[i] == ',') {
        ++i;
        SkipSpaces(f, i);
        bool left = i < f.size() && f[i] == '-';
        if (left) ++i;
        alignment = static_cast<long>(ReadNumber(f, i)) * (left ? -1 : 1);
        SkipSpaces(f, i);
    }
    std::string_view numberFormat;
    if (i < f.size() && f[i] == ':') {
        std::size_t start = ++i;
        while (i < f.size() && f[i] != '}' && f[i] != '{') ++i;
        numberFormat = f.substr(start, i - start);
    }
    // A "{" inside the number format also stops the scan above, and is refused here along with a
    // missing "}".
    if (i >= f.size() || f[i] != '}') throw FormatError("unclosed format item");
    ++i;
    if (index >= args.size()) throw FormatError("missing argument");
    std::string text = FormatArgText(args[index], numberFormat);
    std::size_t width = static_cast<std::size_t>(std::labs(alignment));
    if (text.size() < width) {
        std::string pad(width - text.size(), ' ');
        text = alignment < 0 ? text + pad : pad + text;
    }
    return text;
}

}  // namespace

std::optional<DataCreatePlayer> UtilityGame::ParseDataCreatePlayer(std::string_view text,
                                                                   std::vector<std::string>* warnings) {
    DataCreatePlayer record;
    std::vector<std::string> found;
    bool ok = false;
    try {
        ok = vel::JsonRecord::FromJsonText(text, record, &found);
    } catch (const std::exception& e) {
        // The JSON reader refuses some texts by throwing rather than reporting (a number such
        // as 1e400 does not fit a double): that is an unreadable record too.
        found.push_back(std::string("not readable JSON: ") + e.what());
        record = DataCreatePlayer();
    }
    // Messages are logged here only for a record that was read. On failure they go out through
    // `warnings`, and LoadDataCreatePlayer gives the first one to Damaged as the reason.
    if (ok)
        for (const std::string& w : found) vel::Log::Warning("player record: " + w);
    if (warnings) warnings->insert(warnings->end(), found.begin(), found.end());
    if (!ok) return std::nullopt;
    return record;
}

DataCreatePlayer UtilityGame::LoadDataCreatePlayer() {
    // Drops any block left by an earlier load; the cases below set it again if the record still
    // cannot be read.
    Guard() = RecordGuard{};
    vel::ProtectedRead<std::string> read = vel::ProtectedPrefs::ReadString(kRecordKey);
    switch (read.status) {
        case vel::ProtectedStatus::Absent: return DataCreatePlayer();
        case vel::ProtectedStatus::Unavailable:
            vel::Log::Errorf("player record under \"{}\" could not be read: the protected store could not be opened; "
                             "the stored record is left as it is and not written over in this session",
                             kRecordKey);
            Guard().state = RecordGuard::State::StoreUnavailable;
            return DataCreatePlayer();
        case vel::ProtectedStatus::Damaged:
            Damaged(Hex(read.storedBytes), "the protected store reports it damaged");
            return DataCreatePlayer();
        case vel::ProtectedStatus::Value: break;
    }
    // An empty stored value counts as no record at all, not as damage, so nothing is kept aside.
    if (read.value.empty()) return DataCreatePlayer();
    std::vector<std::string> warnings;
    if (auto record = ParseDataCreatePlayer(read.value, &warnings)) return std::move(*record);
    Damaged(read.value, warnings.empty() ? "not a JSON object" : warnings.front());
    return DataCreatePlayer();
}

bool UtilityGame::SaveUserData(DataCreatePlayer& userData) {
    // More than a test: the call can lift the guard, so a save may succeed after earlier ones were
    // refused.
    if (!RecordWritable()) {
        vel::Log::Errorf("player record not saved: the stored record under \"{}\" is kept as it is", kRecordKey);
        return false;
    }
    vel::ProtectedPrefs::SetString(kRecordKey, vel::JsonRecord::ToJsonText(userData));
    return true;
}

std::vector<std::string> UtilityGame::KeptAsideRecordKeys() {
    std::vector<std::string> keys;
    // The dot matches what NextAsideKey writes and leaves out keys that merely begin with the same
    // name.
    const std::string prefix = std::string(kDamagedRecordKey) + ".";
    for (const std::string& key : vel::ProtectedPrefs::Store().Keys())
        if (key.rfind(prefix, 0) == 0) keys.push_back(key);
    return keys;
}

DateTime UtilityGame::CurrentTimeServerTimeZoneZero() { return *Clock().currentTimeServerTimeZoneZero; }

void UtilityGame::set_CurrentTimeServerTimeZoneZero(const DateTime& utc) { Clock().currentTimeServerTimeZoneZero = utc; }

float& UtilityGame::timeGetServerTimeSinceLevelLoad() { return Clock().timeGetServerTimeSinceLevelLoad; }

DateTime UtilityGame::CurrentTimeServerNowTimeZoneZero() {
    NetworkClock& c = Clock();
    // With a base of 12:00:00 and the mark at 5 seconds, a call at 65 seconds gives 12:01:00.
    double since = static_cast<double>(vel::Time::realtimeSinceStartup()) - c.timeGetServerTimeSinceLevelLoad;
    return c.currentTimeServerTimeZoneZero->AddSeconds(since);
}

std::string UtilityGame::ConvertKMT(float num) {
    // NaN and infinity have to leave here: NaN fails every "<" test and positive infinity passes
    // none, so both would fall through to the "T" line. Negative numbers also come out
    // unshortened.
    if (!std::isfinite(num) || num < 10000.0f) return fmt::format("{}", num);
    if (num < 1000000.0f) return Short(num, 100.0f, 100.0, 1e3, "K");
    if (num < 1000000000.0f) return Short(num, 100000.0f, 100000.0, 1e6, "M");
    if (num < 1e12f) return Short(num, 1e8f, 1e8, 1e9, "B");
    return Short(num, 1e11f, 1e11, 1e12, "T");
}

std::string UtilityGame::Format(std::string_view format, const std::vector<FormatArg>& args) {
    try {
        std::string out;
        // The loop has no step of its own because each branch moves i by a different amount, and
        // FormatItem moves it past the whole item.
        for (std::size_t i = 0; i < format.size();) {
            char c = format[i];
            // Doubled braces are tested before single ones, so "{{0}}" comes out as the text "{0}"
            // and is not taken for an item.
            if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                i += 2;
            } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
            } else if (c == '{') {
                ++i;
                out += FormatItem(format, i, args);
            } else if (c == '}') {
                throw FormatError("a lone \"}\"");
            } else {
                out += c;
                ++i;
            }
        }
        return out;
    } catch (const std::exception&) {
        // Whatever was built so far is dropped: one bad item or lone brace replaces the whole
        // text, and the caller sees no exception.
        return "Error Content!";
    }
}

std::vector<Item> UtilityGame::GetItemsFromString(std::string_view data) {
    std::vector<Item> items;
    std::size_t start = 0;
    // Running to i == size treats the end as one more separator, so the last piece is not lost.
    // "a~b" gives two items, "a~" gives one from "a" and one from empty text, and empty input
    // gives a single item from empty text. The end is tested first so that data[i] is not read
    // past it.
    for (std::size_t i = 0; i <= data.size(); ++i)
        if (i == data.size() || data[i] == '~') {
            items.emplace_back(data.substr(start, i - start));
            start = i + 1;
        }
    return items;
}
