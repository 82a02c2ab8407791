/*
 * Keeps an area's kind beside separate storage for each kind's content, and turns the area into
 * bytes and back. The kind alone decides which content follows the header, so a change to the
 * order or width of a field has to be made in both WriteBytes and ReadBytes. Reading or setting
 * one content leaves that of the other kinds as it was.
 */
#include "content/drawing/scnareadata.h"

#include "core/appenv.h"

int DefaultClickAreaCopyFlag() {
  // Without an editor profile the flag stays set and the result is 1.
  bool flag = true;
  if (EditProfileC* profile = GetAppEnv().GetEditProfile()) profile->GetCommonCopy(&flag);
  return flag ? 1 : 0;
}

ScnAreaDataC::ScnAreaDataC() : click_(DefaultClickAreaCopyFlag()) {}

void ScnAreaDataC::SetClickAreaInfo(const ClickAreaInfoC* info) {
  if (!info || info == &click_) return;
  click_ = *info;
}

void ScnAreaDataC::SetKindAndList(int value, const std::vector<std::string>& strings) {
  list_value_ = value;
  list_.insert(list_.end(), strings.begin(), strings.end());
}

void ScnAreaDataC::SetReserved(int first, int second) {
  reserved_[0] = first;
  reserved_[1] = second;
}

void ScnAreaDataC::WriteBytes(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(kind_));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(reserved_[0]));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(reserved_[1]));
  // An area still at kNone writes just the 12 bytes of the header, and ReadBytes turns such a
  // record down because its kind is below 0.
  switch (kind_) {
    case kClickArea: {
      ByteArrayC record;
      click_.WriteTo(record);
      bytes.Append(record);
      break;
    }
    case kText: bytes.AddString(text_); break;
    case kList0:
    case kList1:
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(list_value_));
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(list_.size()));
      for (const std::string& s : list_) bytes.AddString(s);
      break;
    default: break;
  }
}

bool ScnAreaDataC::ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int32_t kind = 0;
  if (!bytes.GetBigEndian(4, cursor, kind)) return false;
  std::int32_t r0 = 0, r1 = 0;
  bytes.GetBigEndian(4, cursor, r0);
  bytes.GetBigEndian(4, cursor, r1);
  // The members change only after this check, so a false result leaves the area as it was,
  // although the cursor may have moved on.
  if (kind < kList0 || kind > kText) return false;
  kind_ = kind;
  reserved_[0] = r0;
  reserved_[1] = r1;
  switch (kind) {
    case kClickArea: click_.ReadFrom(cursor, bytes); break;
    case kText:
      text_.clear();
      bytes.GetString(cursor, text_);
      break;
    default: {
      std::int32_t value = 0;
      std::uint32_t count = 0;
      bytes.GetBigEndian(4, cursor, value);
      bytes.GetBigEndian(4, cursor, count);
      list_value_ = value;
      list_.clear();
      // Every string takes at least its zero byte: the data bounds the loop.
      for (std::uint32_t i = 0; i < count && cursor < bytes.GetSize(); ++i) {
        std::string s;
        bytes.GetString(cursor, s);
        list_.push_back(std::move(s));
      }
      break;
    }
  }
  return true;
}
