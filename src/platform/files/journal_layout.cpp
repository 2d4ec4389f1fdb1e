#include "platform/files/journal_layout.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace corvane {
namespace {

constexpr char kMagic[8] = {'C', 'V', 'J', 'R', 'N', 'L', '0', '5'};
constexpr char kEndMagic[8] = {'C', 'V', 'J', 'E', 'N', 'D', '0', '5'};
// The marks of the journals that earlier versions of these programs wrote: 01 summed a byte at
// a time, 02 with JournalSum; both name files by absolute path, device and inode. 03 named
// files in the journal's folder or its ledger folder, with no identity, role or parts. 04 linked
// a unit's journals by folder alone.
constexpr char kMagic04[8] = {'C', 'V', 'J', 'R', 'N', 'L', '0', '4'};
constexpr char kEndMagic04[8] = {'C', 'V', 'J', 'E', 'N', 'D', '0', '4'};
constexpr char kMagic03[8] = {'C', 'V', 'J', 'R', 'N', 'L', '0', '3'};
constexpr char kEndMagic03[8] = {'C', 'V', 'J', 'E', 'N', 'D', '0', '3'};
constexpr char kMagic01[8] = {'C', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr char kEndMagic01[8] = {'C', 'V', 'J', 'E', 'N', 'D', '0', '1'};
constexpr char kMagic02[8] = {'C', 'V', 'J', 'R', 'N', 'L', '0', '2'};
constexpr char kEndMagic02[8] = {'C', 'V', 'J', 'E', 'N', 'D', '0', '2'};
constexpr size_t kHeader = 8 + 8;
constexpr size_t kTrailer = 8 + 8;

constexpr uint64_t kFnvBasis = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// No length a journal gives may reach the share bytes of the file layer.
constexpr int64_t kMaxLength = int64_t{1} << 61;

uint64_t Checksum01(const char* data, size_t n) {
    uint64_t h = kFnvBasis;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= kFnvPrime;
    }
    return h;
}

// Whether the 8 bytes are a mix of the mark of a record and the committed mark written over it:
// a power loss on a device that writes a sector in pieces may keep part of the committed mark's
// write. The commit point was not reached whole (its sync had not returned, and the clerk was
// not told the work was saved), and every file of the unit was written and synced before it, so
// the unit is rolled back whole, in both its folders, as one that did not commit.
bool TornCommittedMark(const char* bytes) {
    for (size_t i = 0; i < sizeof kMagic; ++i)
        if (bytes[i] != kMagic[i] && bytes[i] != kJournalCommittedMark[i]) return false;
    return true;
}

void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
void PutU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void PutU64(std::string& out, uint64_t v) { out.append(reinterpret_cast<const char*>(&v), 8); }

// Reads the fields of a record in order; every call false when the record ends first.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <typename T>
    bool Number(T& out) {
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&out, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Take(uint64_t n, std::string_view& out) {
        if (n > bytes_.size() - at_) return false;
        out = bytes_.substr(at_, static_cast<size_t>(n));
        at_ += static_cast<size_t>(n);
        return true;
    }
    bool Text(std::string& out) {
        uint32_t n = 0;
        std::string_view raw;
        if (!Number(n) || !Take(n, raw)) return false;
        out.assign(raw);
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }
    size_t Left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// Old runs in order, apart, inside [0, limit).
bool RunsInOrder(const std::vector<JournalEntry::Bytes>& runs, int64_t limit) {
    int64_t end = 0;
    for (const JournalEntry::Bytes& r : runs) {
        if (r.offset < end || r.size > static_cast<uint64_t>(kMaxLength) ||
            r.offset + static_cast<int64_t>(r.size) > limit)
            return false;
        end = r.offset + static_cast<int64_t>(r.size);
    }
    return true;
}

bool OldRuns(Reader& r, JournalEntry& e) {
    uint32_t count = 0;
    if (!r.Number(count)) return false;
    for (uint32_t k = 0; k < count; ++k) {
        JournalEntry::Bytes run;
        uint64_t n = 0;
        std::string_view raw;
        if (!r.Number(run.offset) || !r.Number(n) || run.offset < 0 || run.offset > kMaxLength || !r.Take(n, raw))
            return false;
        run.data = raw.data();
        run.size = raw.size();
        e.old.push_back(run);
    }
    return true;
}

// A folder a link gives: a plain text, not too long (ResolveJournalLinkFolder checks its form).
bool LinkText(Reader& r, std::string& out) { return r.Text(out) && out.size() <= 4096 && out.find('\0') == std::string::npos; }

// A link of a record of `mark` (04: its folder and name only).
bool Link(Reader& r, int mark, JournalLink& link) {
    if (!LinkText(r, link.folder)) return false;
    if (mark >= 5 && (!LinkText(r, link.absolute) || !r.Number(link.folder_identity[0]) ||
                      !r.Number(link.folder_identity[1])))
        return false;
    return r.Text(link.name);
}

// Whether the link names a journal a link may name: a plain name in a folder given in the form
// of a link (and, mark 05, the same folder by an absolute path).
bool LinkHolds(const JournalLink& link, int mark) {
    if (!IsPlainFileName(link.name) || ResolveJournalLinkFolder("/", link.folder).empty()) return false;
    return mark < 5 || (!link.absolute.empty() && link.absolute[0] == '/' &&
                        ResolveJournalLinkFolder("/", link.absolute) == link.absolute);
}

// A record's fields from the unit's identity to its files (marks 04 and 05).
bool ParseHead(int mark, Reader& r, JournalContents& out, std::string& why) {
    uint8_t role = 0;
    if (!r.Number(out.identity[0]) || !r.Number(out.identity[1]) || !r.Text(out.what) || !r.Number(role)) return false;
    if (role == static_cast<uint8_t>(JournalContents::Role::Unit)) {
        out.role = JournalContents::Role::Unit;
        uint32_t count = 0;
        if (!r.Number(count)) return false;
        // A unit writes in one folder besides its own: a journal that names more parts is none
        // of a unit's (and is not walked part by part).
        if (count > 1) {
            why = "it names " + std::to_string(count) + " journals of other folders, where a unit has one at the most";
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            JournalLink link;
            uint8_t written = 0;
            if (!r.Number(written) || written > 1 || !Link(r, mark, link)) return false;
            link.written = written == 1;
            out.parts.push_back(std::move(link));
        }
    } else if (role == static_cast<uint8_t>(JournalContents::Role::Part)) {
        out.role = JournalContents::Role::Part;
        if (!Link(r, mark, out.unit_journal)) return false;
    } else {
        return false;
    }
    for (const JournalLink& link : out.role == JournalContents::Role::Unit ? out.parts
                                                                            : std::vector<JournalLink>{out.unit_journal})
        if (!LinkHolds(link, mark)) {
            why = "it names a journal that is none (\"" + ShownJournalText(link.folder + link.name, 200) + "\")";
            return false;
        }
    return true;
}

// A record of mark 03 to 05; why says what breaks the rules when it returns false. Every count
// is held to what the bytes left in the record can hold before anything is made of it.
bool ParseRecord(int mark, std::string_view body, JournalContents& out, std::string& why) {
    why = "its contents do not hold together";
    Reader r(body);
    uint32_t count = 0;
    if (!r.Number(out.unit)) return false;
    if (mark >= 4 ? !ParseHead(mark, r, out, why) : !r.Text(out.what)) return false;
    if (!r.Number(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        JournalEntry e;
        uint8_t folder = 0;
        if (!r.Number(folder) || !r.Text(e.name) || !r.Number(e.old_length) || !r.Number(e.new_length) ||
            !r.Number(e.shortest))
            return false;
        // A journal of mark 04 or later names files in its own folder only.
        if (folder > static_cast<uint8_t>(mark >= 4 ? JournalFolder::Own : JournalFolder::Ledger)) return false;
        e.folder = static_cast<JournalFolder>(folder);
        if (!IsPlainFileName(e.name)) {
            why = "it names a file outside its folder (\"" + ShownJournalText(e.name) + "\")";
            return false;
        }
        if (e.old_length < -1 || e.old_length > kMaxLength || e.new_length < -1 || e.new_length > kMaxLength ||
            e.shortest < 0 || e.shortest > std::max<int64_t>(e.old_length, 0)) {
            why = "it gives " + ShownJournalText(e.name) + " a length no file of it can have had";
            return false;
        }
        if (!OldRuns(r, e) || !RunsInOrder(e.old, std::max<int64_t>(e.old_length, 0))) return false;
        uint32_t runs = 0;
        if (!r.Number(runs)) return false;
        int64_t end = 0;
        for (uint32_t k = 0; k < runs; ++k) {
            JournalEntry::Written w;
            if (!r.Number(w.offset) || !r.Number(w.size) || w.offset < end || w.size <= 0 ||
                w.size > kMaxLength || w.offset + w.size > e.new_length)
                return false;
            end = w.offset + w.size;
            // A sum a piece: a run that claims more pieces than the record has sums left for is
            // refused before any room is made for them.
            const uint64_t pieces = JournalPieceCount(w.offset, w.size, e.old_length);
            if (pieces > r.Left() / sizeof(uint64_t)) return false;
            w.sums.resize(static_cast<size_t>(pieces));
            for (uint64_t& sum : w.sums)
                if (!r.Number(sum)) return false;
            e.written.push_back(std::move(w));
        }
        out.files.push_back(std::move(e));
    }
    return r.AtEnd();
}

// A record of an earlier version's marks.
bool ParseEarlierRecord(std::string_view body, JournalContents& out, std::string& why) {
    why = "its contents do not hold together";
    Reader r(body);
    uint32_t count = 0;
    if (!r.Text(out.what) || !r.Number(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        JournalEntry e;
        if (!r.Text(e.path) || !r.Number(e.dev) || !r.Number(e.ino) || !r.Number(e.old_length)) return false;
        const auto slash = e.path.find_last_of('/');
        e.name = slash == std::string::npos ? std::string() : e.path.substr(slash + 1);
        if (e.path.empty() || e.path[0] != '/' || !IsPlainFileName(e.name)) {
            why = "it names a file outside its folder (\"" + ShownJournalText(e.path, 200) + "\")";
            return false;
        }
        if (e.old_length < -1 || e.old_length > kMaxLength) {
            why = "it gives " + ShownJournalText(e.name) + " a length no file of it can have had";
            return false;
        }
        // A file with no device and inode was only noted as created: a new length of -1, as in a
        // journal of mark 03.
        e.new_length = e.dev == 0 && e.ino == 0 ? -1 : std::max<int64_t>(e.old_length, 0);
        e.shortest = std::max<int64_t>(e.old_length, 0);
        if (!OldRuns(r, e) || !RunsInOrder(e.old, std::max<int64_t>(e.old_length, 0))) return false;
        out.files.push_back(std::move(e));
    }
    return r.AtEnd();
}

}  // namespace

void JournalSum::Add(const char* data, size_t n) {
    total_ += n;
    if (held_ > 0) {
        const size_t take = std::min(n, sizeof block_ - held_);
        std::memcpy(block_ + held_, data, take);
        held_ += take;
        data += take;
        n -= take;
        if (held_ < sizeof block_) return;
        Mix(block_);
        held_ = 0;
    }
    for (; n >= sizeof block_; data += sizeof block_, n -= sizeof block_) Mix(data);
    std::memcpy(block_, data, n);
    held_ = n;
}

uint64_t JournalSum::Value() const {
    uint64_t h = lanes_[0] ^ std::rotl(lanes_[1], 17) ^ std::rotl(lanes_[2], 31) ^ std::rotl(lanes_[3], 47);
    for (size_t i = 0; i < held_; ++i) {
        h ^= static_cast<unsigned char>(block_[i]);
        h *= kFnvPrime;
    }
    h ^= total_;
    return h * kFnvPrime;
}

void JournalSum::Mix(const char* block) {
    for (int k = 0; k < 4; ++k) {
        uint64_t word;
        std::memcpy(&word, block + 8 * k, 8);
        lanes_[k] = (lanes_[k] ^ word) * 0x9E3779B97F4A7C15ull;
    }
}

uint64_t JournalChecksum(const char* data, size_t n) {
    JournalSum sum;
    sum.Add(data, n);
    return sum.Value();
}

uint64_t JournalPieceCount(int64_t offset, int64_t size, int64_t old_length) {
    if (size <= 0) return 0;
    const int64_t end = offset + size;
    // One piece from each multiple of kJournalPiece inside the run, one from its start, and one
    // more where the old length cuts a piece inside it.
    uint64_t count = static_cast<uint64_t>((end - 1) / kJournalPiece - offset / kJournalPiece) + 1;
    if (old_length > offset && old_length < end && old_length % kJournalPiece != 0) ++count;
    return count;
}

void ForEachJournalPiece(int64_t offset, int64_t size, int64_t old_length,
                         const std::function<void(int64_t, int64_t)>& fn) {
    const int64_t end = offset + size;
    for (int64_t at = offset; at < end;) {
        int64_t stop = std::min(end, (at / kJournalPiece + 1) * kJournalPiece);
        if (at < old_length && old_length < stop) stop = old_length;
        fn(at, stop - at);
        at = stop;
    }
}

void WrittenRuns::Add(int64_t offset, const char* data, size_t n) {
    if (n == 0) return;
    if (runs_.empty() || runs_.back().offset + runs_.back().size != offset) {
        if (!runs_.empty()) runs_.back().sums.push_back(piece_.Value());
        runs_.push_back({offset, 0, {}});
        piece_ = JournalSum();
        piece_end_ = 0;
    }
    JournalEntry::Written& run = runs_.back();
    ForEachJournalPiece(offset, static_cast<int64_t>(n), old_length_, [&](int64_t at, int64_t size) {
        // A piece begun by the bytes before goes on here, or ends and a new one starts.
        if (at >= piece_end_ && piece_end_ != 0) {
            run.sums.push_back(piece_.Value());
            piece_ = JournalSum();
        }
        if (at >= piece_end_) {
            // Where this piece of the whole run ends, whatever the bytes are given in.
            int64_t stop = (at / kJournalPiece + 1) * kJournalPiece;
            if (at < old_length_ && old_length_ < stop) stop = old_length_;
            piece_end_ = stop;
        }
        piece_.Add(data + (at - offset), static_cast<size_t>(size));
    });
    run.size += static_cast<int64_t>(n);
}

std::vector<JournalEntry::Written> WrittenRuns::Take() {
    if (!runs_.empty()) runs_.back().sums.push_back(piece_.Value());
    piece_ = JournalSum();
    piece_end_ = 0;
    return std::move(runs_);
}

bool JournalContents::WritesData() const {
    for (const JournalEntry& e : files)
        if (e.new_length >= 0) return true;
    for (const JournalLink& part : parts)
        if (part.written) return true;
    return false;
}

bool JournalContents::SameUnit(const JournalContents& other) const {
    return mark == other.mark && unit == other.unit && identity == other.identity && role == other.role;
}

namespace {

// The folder's names, each followed by "/".
std::vector<std::string_view> FolderNames(std::string_view folder) {
    std::vector<std::string_view> names;
    size_t at = 0;
    while (at < folder.size()) {
        const size_t slash = folder.find('/', at);
        if (slash == std::string_view::npos) return {};
        names.push_back(folder.substr(at, slash - at));
        at = slash + 1;
    }
    return names;
}

}  // namespace

std::string JournalLinkFolder(const std::string& from, const std::string& to, bool one_tree) {
    if (to.size() > from.size() && to.compare(0, from.size(), from) == 0) return to.substr(from.size());
    // The deepest folder that holds both (each ends in "/", so a common start up to a "/" is one).
    size_t common = 0;
    for (size_t i = 0; i < from.size() && i < to.size() && from[i] == to[i]; ++i)
        if (from[i] == '/') common = i + 1;
    const bool inside = common == to.size();
    if (!inside && !one_tree) return to;
    std::string link;
    for (size_t i = 0; i < FolderNames(std::string_view(from).substr(common)).size(); ++i) link += "../";
    return link + to.substr(common);
}

std::string ResolveJournalLinkFolder(const std::string& from, const std::string& text) {
    if (text.empty() || text.back() != '/' || text.find('\0') != std::string::npos) return "";
    const bool absolute = text[0] == '/';
    const std::vector<std::string_view> names = FolderNames(std::string_view(text).substr(absolute ? 1 : 0));
    if (names.empty() && !absolute) return "";
    bool down = absolute;  // past the "../" at its start: plain names only from there
    for (std::string_view name : names) {
        if (name.empty() || name == ".") return "";
        if (name == "..") {
            if (down) return "";
        } else {
            down = true;
        }
    }
    return absolute ? text : from + text;
}

void BuildJournalRecord(const JournalContents& contents, JournalImage& out) {
    const std::string& what = contents.what;
    const std::vector<JournalEntry>& files = contents.files;
    const bool unit = contents.role == JournalContents::Role::Unit;
    size_t fields = kHeader + 8 + 16 + 4 + what.size() + 1 + 4 + kTrailer;
    const auto link_size = [](const JournalLink& l) { return 4 + l.folder.size() + 4 + l.absolute.size() + 16 + 4 + l.name.size(); };
    if (unit) {
        fields += 4;
        for (const JournalLink& l : contents.parts) fields += 1 + link_size(l);
    } else {
        fields += link_size(contents.unit_journal);
    }
    size_t old_bytes = 0;
    for (const JournalEntry& e : files) {
        fields += 1 + 4 + e.name.size() + 8 * 3 + 4 + 16 * e.old.size() + 4;
        for (const JournalEntry::Bytes& r : e.old) old_bytes += r.size;
        for (const JournalEntry::Written& w : e.written) fields += 16 + 8 * w.sums.size();
    }
    out.size = fields + old_bytes;
    out.pieces.clear();
    out.fields.clear();
    // Reserved whole: the pieces point into it as it grows.
    out.fields.reserve(fields);
    std::string& f = out.fields;
    size_t from = 0;  // the fields not yet in a piece start here
    const auto piece = [&] {
        if (f.size() > from) out.pieces.push_back({f.data() + from, f.size() - from});
        from = f.size();
    };
    const auto text = [&](const std::string& t) {
        PutU32(f, static_cast<uint32_t>(t.size()));
        f += t;
    };
    f.append(kMagic, sizeof kMagic);
    PutU64(f, out.size);
    PutU64(f, contents.unit);
    PutU64(f, contents.identity[0]);
    PutU64(f, contents.identity[1]);
    text(what);
    const auto link = [&](const JournalLink& l) {
        text(l.folder);
        text(l.absolute);
        PutU64(f, l.folder_identity[0]);
        PutU64(f, l.folder_identity[1]);
        text(l.name);
    };
    PutU8(f, static_cast<uint8_t>(contents.role));
    if (unit) {
        PutU32(f, static_cast<uint32_t>(contents.parts.size()));
        for (const JournalLink& l : contents.parts) {
            PutU8(f, l.written ? 1 : 0);
            link(l);
        }
    } else {
        link(contents.unit_journal);
    }
    PutU32(f, static_cast<uint32_t>(files.size()));
    for (const JournalEntry& e : files) {
        PutU8(f, static_cast<uint8_t>(e.folder));
        PutU32(f, static_cast<uint32_t>(e.name.size()));
        f += e.name;
        PutU64(f, static_cast<uint64_t>(e.old_length));
        PutU64(f, static_cast<uint64_t>(e.new_length));
        PutU64(f, static_cast<uint64_t>(e.shortest));
        PutU32(f, static_cast<uint32_t>(e.old.size()));
        for (const JournalEntry::Bytes& r : e.old) {
            PutU64(f, static_cast<uint64_t>(r.offset));
            PutU64(f, r.size);
            if (r.size == 0) continue;
            piece();
            out.pieces.push_back({const_cast<char*>(r.data), r.size});
        }
        PutU32(f, static_cast<uint32_t>(e.written.size()));
        for (const JournalEntry::Written& w : e.written) {
            PutU64(f, static_cast<uint64_t>(w.offset));
            PutU64(f, static_cast<uint64_t>(w.size));
            for (uint64_t sum : w.sums) PutU64(f, sum);
        }
    }
    piece();
    // The sum leaves the mark out: the commit marks the record committed over it.
    JournalSum sum;
    for (size_t i = 0; i < out.pieces.size(); ++i) {
        const size_t skip = i == 0 ? sizeof kMagic : 0;
        sum.Add(static_cast<const char*>(out.pieces[i].iov_base) + skip, out.pieces[i].iov_len - skip);
    }
    PutU64(f, sum.Value());
    f.append(kEndMagic, sizeof kEndMagic);
    piece();
}

bool ReadJournalRecords(const JournalReader& read, ReadJournal& out) {
    out = ReadJournal();
    int64_t at = 0;
    uint64_t total = 0;
    for (;;) {
        std::string header;
        if (!read(at, kHeader, header)) return false;
        if (header.size() < kHeader) return true;
        const bool first = at == 0;
        int mark = 0;
        bool committed = false;
        if (std::memcmp(header.data(), kMagic, 8) == 0) mark = 5;
        else if (first && std::memcmp(header.data(), kJournalCommittedMark, 8) == 0) mark = 5, committed = true;
        else if (first && TornCommittedMark(header.data())) mark = 5;  // not committed: undone whole
        else if (std::memcmp(header.data(), kMagic04, 8) == 0) mark = 4;
        else if (std::memcmp(header.data(), kMagic03, 8) == 0) mark = 3;
        else if (first && std::memcmp(header.data(), kMagic02, 8) == 0) mark = 2;
        else if (first && std::memcmp(header.data(), kMagic01, 8) == 0) mark = 1;
        if (mark == 0) return true;
        uint64_t length = 0;
        std::memcpy(&length, header.data() + 8, 8);
        if (length < kHeader + kTrailer) return true;
        if (length > kMaxJournalBytes - total) {
            // Longer than any journal a commit writes: it is not read.
            if (first) {
                out.kind = ReadJournal::Kind::Refused;
                out.why = "it says it is longer than any journal can be";
            }
            return true;
        }
        auto record = std::make_shared<std::string>();
        if (!read(at, static_cast<size_t>(length), *record)) return false;
        if (record->size() < length) return true;  // cut short: never whole
        const size_t body = static_cast<size_t>(length) - kTrailer;
        const char* end_magic = mark == 5   ? kEndMagic
                                : mark == 4 ? kEndMagic04
                                : mark == 3 ? kEndMagic03
                                : mark == 2 ? kEndMagic02
                                            : kEndMagic01;
        uint64_t sum = 0;
        std::memcpy(&sum, record->data() + body, 8);
        if (std::memcmp(record->data() + body + 8, end_magic, 8) != 0) return true;
        const uint64_t expected = mark == 1   ? Checksum01(record->data(), body)
                                  : mark == 5 ? JournalChecksum(record->data() + 8, body - 8)
                                              : JournalChecksum(record->data(), body);
        if (sum != expected) return true;
        JournalContents contents;
        contents.mark = mark;
        std::string why;
        const std::string_view fields = std::string_view(*record).substr(kHeader, body - kHeader);
        const bool ok = mark >= 3 ? ParseRecord(mark, fields, contents, why) : ParseEarlierRecord(fields, contents, why);
        if (!first && (!ok || !contents.SameUnit(out.contents))) return true;  // not of this unit
        if (!ok) {
            out.kind = ReadJournal::Kind::Refused;
            out.why = why;
            out.contents = JournalContents();
            out.record.reset();
            return true;
        }
        // A unit's journal is marked committed on its first record; the mark holds for the unit.
        contents.committed = first ? committed && contents.role == JournalContents::Role::Unit : out.contents.committed;
        if (first && committed && contents.role != JournalContents::Role::Unit) {
            out.kind = ReadJournal::Kind::Refused;
            out.why = "it is a part of a unit's work marked as a unit's journal";
            return true;
        }
        out.kind = ReadJournal::Kind::Unit;
        out.contents = std::move(contents);
        out.record = std::move(record);
        out.end = at + static_cast<int64_t>(length);
        if (mark < 3) return true;
        at += static_cast<int64_t>(length);
        total += length;
    }
}

std::string ShownJournalText(const std::string& text, size_t most) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < most; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (text.size() > most) out += "...";
    return out;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace corvane
