#include "presentation/address_query.h"

#include <optional>

#include "presentation/choice_messages.h"

namespace quote {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<std::size_t> KeyIndex(std::string_view name) {
  for (std::size_t k = 0; k < kAddressKeys.size(); ++k)
    if (SameIgnoringCase(kAddressKeys[k].name, name)) return k;
  return std::nullopt;
}

// Printable ASCII as it is, anything else as %XX, at most
// kShownParameterLength characters.
std::u16string Shown(std::string_view text) {
  constexpr std::u16string_view kHex = u"0123456789ABCDEF";
  std::u16string out;
  for (const char c : text) {
    if (out.size() >= kShownParameterLength) {
      out.push_back(u'\u2026');
      break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F) {
      out.push_back(static_cast<char16_t>(byte));
    } else {
      out.push_back(u'%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  return out;
}

// Calls `visit` with each non-empty parameter of the query.
template <typename Visit>
void ForEachParameter(std::string_view query, Visit visit) {
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view parameter = query.substr(0, end);
    if (!parameter.empty()) visit(parameter);
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
}

std::string_view NameOf(std::string_view parameter) { return parameter.substr(0, parameter.find('=')); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A name or value as the browser's URLSearchParams reads it: "+" is a blank,
// "%" and two hex digits the byte they give, any other "%" itself. The bytes
// stay UTF-8; every key and value is ASCII, which no other byte matches.
std::string Decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string WriteAddressQuery(const ChoiceControls& controls) {
  std::string query;
  for (const AddressKey& key : kAddressKeys) {
    for (std::size_t v = 0; v < key.count; ++v) {
      if (!(controls.*kChoiceControlFields[key.first + v].flag).checked) continue;
      if (!query.empty()) query.push_back('&');
      query.append(key.name).append("=").append(key.Value(v));
      break;
    }
  }
  return query;
}

AddressReading ReadAddressQuery(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  AddressReading reading;
  const auto drop = [&reading](std::string_view text, DropCause cause, std::u16string_view reason = {}) {
    if (reading.droppedCount++ < kShownDrops) reading.dropped.push_back({Shown(text), cause, reason});
  };

  std::array<std::size_t, kAddressKeys.size()> occurrences{};
  ForEachParameter(query, [&](std::string_view parameter) {
    if (const auto k = KeyIndex(Decoded(NameOf(parameter)))) ++occurrences[*k];
  });

  // The value taken for each key, as the index of its control, with the
  // parameter that gave it.
  struct Taken {
    std::size_t field;
    std::string_view parameter;
  };
  std::array<std::optional<Taken>, kAddressKeys.size()> taken{};
  std::vector<std::size_t> order;  // keys in the order of the query
  std::array<bool, kAddressKeys.size()> repeatSaid{};
  ForEachParameter(query, [&](std::string_view parameter) {
    const std::string_view name = NameOf(parameter);
    const std::optional<std::size_t> k = KeyIndex(Decoded(name));
    if (!k) return drop(parameter, DropCause::UnknownKey);
    if (occurrences[*k] > 1) {
      // Said once, where the key first appears.
      if (!repeatSaid[*k]) drop(name, DropCause::Repeated);
      repeatSaid[*k] = true;
      return;
    }
    const AddressKey& key = kAddressKeys[*k];
    const bool hasValue = name.size() < parameter.size();
    const std::string value = hasValue ? Decoded(parameter.substr(name.size() + 1)) : std::string();
    for (std::size_t v = 0; v < key.count; ++v) {
      if (hasValue && SameIgnoringCase(key.Value(v), value)) {
        taken[*k] = Taken{key.first + v, parameter};
        order.push_back(*k);
        return;
      }
    }
    drop(parameter, DropCause::UnknownValue);
  });

  // The radio groups first, settled, so that a pack is judged by the
  // edition the rules end on (Vantrel with Fennix ends on Corvalo, which
  // offers Dravon), not by one they are about to leave.
  ChoiceControls& controls = reading.controls;
  for (const std::size_t k : order) {
    if (!kAddressKeys[k].pack) CheckRadio(controls, kChoiceControlFields[taken[k]->field].flag);
  }
  ApplyOptionRules(controls);
  for (const std::size_t k : order) {
    const AddressKey& key = kAddressKeys[k];
    const auto member = kChoiceControlFields[taken[k]->field].flag;
    if (!key.pack) continue;
    for (std::size_t v = 0; v < key.count; ++v) (controls.*kChoiceControlFields[key.first + v].flag).checked = false;
    (controls.*member).checked = true;
  }
  ApplyOptionRules(controls);
  const ChoiceReasons reasons = DisabledReasons(controls);
  for (const std::size_t k : order) {
    const std::size_t field = taken[k]->field;
    if (!(controls.*kChoiceControlFields[field].flag).checked)
      drop(taken[k]->parameter, DropCause::Overruled, reasons[field]);
  }
  return reading;
}

std::u16string DroppedText(const AddressReading& reading) {
  if (reading.droppedCount == 0) return {};
  std::u16string items;
  for (const DroppedParameter& dropped : reading.dropped) {
    std::u16string_view cause = dropped.reason;
    if (dropped.cause == DropCause::UnknownKey) cause = kUnknownKeyCause;
    if (dropped.cause == DropCause::UnknownValue) cause = kUnknownValueCause;
    if (dropped.cause == DropCause::Repeated) cause = kRepeatedKeyCause;
    if (!items.empty()) items.append(u"、");
    items.append(FormatText(kDroppedItemText, {dropped.text, cause}));
  }
  if (reading.droppedCount > reading.dropped.size()) {
    const std::string more = std::to_string(reading.droppedCount - reading.dropped.size());
    items.append(u"、").append(FormatText(kDroppedMoreText, {std::u16string(more.begin(), more.end())}));
  }
  return FormatText(kDroppedText, {items});
}

}  // namespace quote
