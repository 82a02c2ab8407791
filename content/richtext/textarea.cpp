#include "content/richtext/textarea.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "content/richtext/recordreader.h"
#include "platform/text/cp932.h"

namespace {

// The action of a new attribute copies chosen object files the default way.
constexpr int kActionCopyFlag = 1;

// Id range of the text areas of one document.
constexpr int kFirstAreaId = 1;
constexpr int kLastAreaId = 100000;

// The fewest bytes one entry of the list bytes takes: id, start, length and the attribute byte.
constexpr std::int64_t kMinEntryBytes = 13;

}  // namespace

int AREA_ENTRY::end() const {
  const std::int64_t e = static_cast<std::int64_t>(start) + length;
  return static_cast<int>(std::clamp<std::int64_t>(e, INT32_MIN, INT32_MAX));
}

// ---- TXAreaDataC --------------------------------------------------------------------------------

TXAreaDataC::TXAreaDataC(int kind) : kind_(kind), action_(kActionCopyFlag) {
  action_.SetOption(kClickActionOpenUrl);
}

std::unique_ptr<AMODataVC> TXAreaDataC::Clone() const { return std::make_unique<TXAreaDataC>(*this); }

void TXAreaDataC::Serialize(ByteArrayC& bytes) const {
  ByteArrayC body;
  body.Add(static_cast<std::uint8_t>(kind_));
  ByteArrayC action;
  action_.WriteTo(action);
  body.Append(action);
  body.AddString(value_name_);
  // The count field is two bytes wide; choices beyond what it can count are not written, so
  // that the record still reads back as written.
  const std::size_t count = std::min<std::size_t>(choices_.size(), 0xFFFF);
  body.AddBigEndian(2, static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) body.AddString(choices_[i]);
  body.AddString(ruby_);
  body.AddBigEndian(4, static_cast<std::uint32_t>(input_width_));
  WriteRecord(bytes, kRecordType, body);
}

bool TXAreaDataC::ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  RecordReaderC header(bytes, cursor, bytes.GetSize());
  std::uint32_t type = 0;
  std::int64_t body_end = 0;
  if (!header.RecordHeader(type, body_end)) return false;
  cursor = body_end;
  if (type != kRecordType) return false;

  // The action reads itself from a copy of the body, so that it cannot reach past the record.
  const std::int64_t body_start = header.position();
  const ByteArrayC body(bytes.GetData() + body_start, static_cast<std::size_t>(body_end - body_start));
  RecordReaderC in(body, 0, body.GetSize());
  TXAreaDataC read(-1);
  std::uint32_t kind = 0;
  if (!in.Byte(kind)) return false;
  read.kind_ = static_cast<int>(kind);
  std::int64_t pos = in.position();
  if (!read.action_.ReadFrom(pos, body) || pos > body.GetSize()) return false;
  in.SetPosition(pos);
  std::uint32_t count = 0;
  if (!in.String(read.value_name_) || !in.BigEndian16(count)) return false;
  // Every choice takes at least its zero byte.
  if (count > in.Remaining()) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string choice;
    if (!in.String(choice)) return false;
    read.choices_.push_back(std::move(choice));
  }
  if (!in.String(read.ruby_) || !in.BigEndian32(read.input_width_)) return false;
  *this = std::move(read);
  return true;
}

void TXAreaDataC::SetAction(const ClickAreaInfoC* action) {
  if (action == nullptr || action == &action_) return;
  action_ = *action;
}

void TXAreaDataC::SetValueName(const std::string& name) {
  if (!name.empty()) value_name_ = name;
}

std::string TXAreaDataC::GetTipText(const std::function<std::string(const std::string&)>& display_name) const {
  switch (kind_) {
    case kClickArea: {
      std::string text;
      int underline = 0;
      int external = 0;
      switch (action_.GetOption()) {
        case 1:
          return action_.GetTarget();
        case 2:
          action_.GetUrl(text, underline);
          return text;
        case 3:
          action_.GetObjectFile(text, underline, external);
          return text;
        default:
          return {};
      }
    }
    case kVariable:
      return value_name_ + ":" + (display_name ? display_name(value_name_) : std::string());
    case kMask: {
      static const std::string mask = platform::text::Sjis("マスク");
      return mask;
    }
    case kRuby: {
      static const std::string ruby = platform::text::Sjis("ﾙﾋﾞ:\"");
      return ruby + ruby_ + "\"";
    }
    default:
      return {};
  }
}

void TXAreaDataC::SetRuby(const std::string& ruby) {
  if (!ruby.empty()) ruby_ = ruby;
}

// ---- AreaManC -----------------------------------------------------------------------------------

AreaManC::AreaManC() : pool_(kLastAreaId, kFirstAreaId) {}

AreaManC::AreaManC(const AreaManC& other) : pool_(other.pool_) {
  entries_.reserve(other.entries_.size());
  for (const AREA_ENTRY& e : other.entries_) {
    entries_.push_back({e.id, e.start, e.length, e.attribute ? e.attribute->Clone() : nullptr});
  }
}

AreaManC& AreaManC::operator=(const AreaManC& other) {
  if (this != &other) {
    AreaManC copy(other);
    pool_ = copy.pool_;
    entries_ = std::move(copy.entries_);
  }
  return *this;
}

AreaManC::~AreaManC() = default;

AREA_ENTRY* AreaManC::Find(int id) {
  for (AREA_ENTRY& e : entries_) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

const AREA_ENTRY* AreaManC::Find(int id) const { return const_cast<AreaManC*>(this)->Find(id); }

int AreaManC::AddArea(int a, int b) {
  const int id = pool_.Allocate();
  const std::int64_t length = static_cast<std::int64_t>(std::max(a, b)) - std::min(a, b);
  entries_.push_back({id, std::min(a, b), static_cast<int>(std::min<std::int64_t>(length, INT32_MAX)), nullptr});
  return id;
}

void AreaManC::RemoveArea(int id) {
  pool_.Remove(id);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->id == id) {
      entries_.erase(it);
      return;
    }
  }
}

bool AreaManC::SetAreaData(int id, std::unique_ptr<AMODataVC> attribute) {
  AREA_ENTRY* e = Find(id);
  if (e == nullptr) return false;
  e->attribute = std::move(attribute);
  return true;
}

AMODataVC* AreaManC::FindAreaData(int id) const {
  const AREA_ENTRY* e = Find(id);
  return e ? e->attribute.get() : nullptr;
}

bool AreaManC::GetAreaRange(int id, int& start, int& end) const {
  const AREA_ENTRY* e = Find(id);
  if (e == nullptr) {
    start = end = 0;
    return false;
  }
  start = e->start;
  end = e->end();
  return true;
}

void AreaManC::SetAreaRange(int id, int start, int end) {
  if (AREA_ENTRY* e = Find(id)) {
    e->start = start;
    e->length = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(end) - start, INT32_MIN, INT32_MAX));
  }
}

void AreaManC::GetAreasInRange(int a, int b, std::vector<int>& ids, bool inside_only) const {
  ids.clear();
  if (b < a) std::swap(a, b);
  for (const AREA_ENTRY& e : entries_) {
    const int s = e.start;
    const int end = e.end();
    bool take = a <= s && end <= b;
    if (!take && !inside_only) {
      take = a == b ? (s < a && a < end) : (s < b && end > a);
    }
    if (take) ids.push_back(e.id);
  }
}

void AreaManC::GetUncoveredRanges(int a, int b, std::vector<std::pair<int, int>>& ranges) const {
  ranges.clear();
  if (a == b) return;
  if (b < a) std::swap(a, b);
  std::vector<int> ids;
  GetAreasInRange(a, b, ids, false);
  // The areas are walked in list order with a cursor d: the first area starts the walk (at a
  // when the range begins before it, else behind it), every later one closes a stretch from d
  // to its start and moves d behind it.
  bool have_d = false;
  int d = 0;
  for (int id : ids) {
    int s = 0;
    int e = 0;
    if (!GetAreaRange(id, s, e)) continue;
    if (!have_d) {
      have_d = true;
      if (a < s) {
        d = a;
      } else {
        d = e;
        continue;
      }
    }
    ranges.emplace_back(d, s);
    d = e;
  }
  if (have_d) {
    if (d < b) ranges.emplace_back(d, b);
  } else {
    ranges.emplace_back(a, b);
  }
}

void AreaManC::RemoveAll() {
  pool_.RemoveAll();
  entries_.clear();
}

void AreaManC::WriteBytes(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(entries_.size()));
  for (const AREA_ENTRY& e : entries_) {
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(e.id));
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(e.start));
    bytes.AddBigEndian(4, static_cast<std::uint32_t>(e.length));
    bytes.Add(e.attribute ? 1 : 0);
    if (e.attribute) {
      ByteArrayC record;
      e.attribute->Serialize(record);
      bytes.Append(record);
    }
  }
}

bool AreaManC::ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  RecordReaderC in(bytes, cursor, bytes.GetSize());
  std::uint32_t count = 0;
  if (!in.BigEndian32(count)) return false;
  if (count > in.Remaining() / kMinEntryBytes) return false;
  std::vector<AREA_ENTRY> read;
  std::set<int> seen;
  for (std::uint32_t i = 0; i < count; ++i) {
    AREA_ENTRY e;
    std::uint32_t has_attribute = 0;
    if (!in.BigEndian32(e.id) || !in.BigEndian32(e.start) || !in.BigEndian32(e.length) ||
        !in.Byte(has_attribute)) {
      return false;
    }
    // Ranges are character positions: never negative, never past what an int can count.
    if (e.start < 0 || e.length < 0 || e.length > INT32_MAX - e.start) return false;
    // Lookups by id take the first match: a second entry with the same id could never be
    // reached, and its markers would act on the first.
    if (!seen.insert(e.id).second) return false;
    if (has_attribute != 0) {
      auto attribute = std::make_unique<TXAreaDataC>(-1);
      std::int64_t pos = in.position();
      if (!attribute->ReadBytes(pos, bytes)) return false;
      in.SetPosition(pos);
      e.attribute = std::move(attribute);
    }
    read.push_back(std::move(e));
  }
  entries_ = std::move(read);
  for (const AREA_ENTRY& e : entries_) pool_.Add(e.id);
  cursor = in.position();
  return true;
}
