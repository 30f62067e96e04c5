// Writes the web page's index.html from its template (web/index.html), and
// the server's page for an over-long address (web/too_long.html), from the
// engine: every text, caption and default the page shows before its script
// and engine arrive comes from quote/, so the first paint is the whole form
// and a page whose engine cannot load still reads right. The template holds
// the markup only; it is refused if it holds any text outside ASCII.
//
//   page_generator [--no-form] TEMPLATE OUTPUT
//   page_generator --manifest OUTPUT
//
// --manifest writes the installed app's manifest.webmanifest instead, with
// the names quote/ gives it and its icons under their plain names (the
// build's last step names their hashed files).
//
// A template of the form places the choices once; --no-form is for a page
// without the form.
//
// The template's comments, written for its readers, are left out, each with
// the line break after it.
//
// Placeholders, {{...}}:
//   title, description, engineFailed, hint  the page's own texts
//   themeColor:light, themeColor:dark  the browser's colours round the page,
//                    the light one the manifest's
//   site:NAME        kept as it is, for the build's last step, which writes
//                    there the name NAME has in the finished site (the
//                    hashed file of a style sheet, script, .wasm or icon)
//                    or, for site:policy, the Content-Security-Policy
//   text:NAME        a text of the page (see kTexts)
//   caption:CONTROL  a caption of the window
//   choices          every group of choice controls as a fieldset, in the
//                    window's order, from the catalogue: its caption, each
//                    control with its caption, its state after the rules
//                    and, when disabled, the reason it is tied to, and the
//                    reasons of the group's disabled choices, one each
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "buyqv8_config.h"
#include "quote/choice_controls.h"
#include "presentation/edition_comparison.h"
#include "quote/option_rules.h"
#include "presentation/page_texts.h"
#include "presentation/quotation_sheet.h"
#include "presentation/window_texts.h"
#include "web/json_text.h"

namespace {

std::u16string Wide(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// UTF-16 to UTF-8, surrogate pairs included.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    buyqv8::web::AppendUtf8(out, c);
  }
  return out;
}

std::string Html(std::u16string_view text) { return Utf8(quote::EscapeHtml(text)); }

std::u16string_view Caption(std::string_view control) {
  const std::u16string_view caption = quote::CaptionOf(control);
  if (caption.empty()) throw std::runtime_error("no caption for " + std::string(control));
  return caption;
}

// The browser's colours round the page and the installed app's window.
constexpr std::string_view kLightThemeColor = "#0f766e";
constexpr std::string_view kDarkThemeColor = "#134e4a";

const std::map<std::string_view, std::u16string_view> kTexts = {
    {"copy", quote::kCopyQuotationText},
    {"print", quote::kPrintButtonText},
    {"copyLink", quote::kCopyLinkText},
    {"pageTitle", quote::kPageTitle},
    {"calculatedAtLabel", quote::kCalculatedAtLabel},
    {"choicesHeading", quote::kChoicesHeading},
    {"itemsHeading", quote::kItemsHeading},
    {"notesHeading", quote::kNotesHeading},
    {"itemColumn", quote::kItemColumnHeading},
    {"amountColumn", quote::kAmountColumnHeading},
    {"statement", quote::kSimulationStatement},
    {"compare", quote::kEditionComparisonTitle},
    {"addressTooLong", quote::kAddressTooLongText},
    {"openPage", quote::kOpenPageText},
    {"engineLoading", quote::kEngineLoadingText},
};

// The controls as the page first shows them: the window's initial state
// settled by the rules.
class Page {
 public:
  Page() : m_controls(quote::kInitialChoiceControls) {
    quote::ApplyOptionRules(m_controls);
    m_reasons = quote::DisabledReasons(m_controls);
  }

  std::string Expand(std::string_view kind, std::string_view argument) {
    if (kind == "title" && argument.empty()) return Html(quote::kWindowTitle);
    if (kind == "description" && argument.empty()) return Html(quote::kPageDescription);
    if (kind == "engineFailed" && argument.empty()) return Html(quote::kEngineFailedText);
    if (kind == "hint" && argument.empty()) return Hint();
    if (kind == "themeColor" && argument == "light") return std::string(kLightThemeColor);
    if (kind == "themeColor" && argument == "dark") return std::string(kDarkThemeColor);
    if (kind == "site" && !argument.empty()) return "{{site:" + std::string(argument) + "}}";
    if (kind == "text" && argument == "program") return Html(Wide(BUYQV8_PROGRAM));
    if (kind == "text" && argument == "stale") return Html(quote::PageStaleText());
    if (kind == "text" && kTexts.count(argument) != 0) return Html(kTexts.at(argument));
    if (kind == "caption") return Html(Caption(argument));
    if (kind == "choices" && argument.empty()) return Choices();
    throw std::runtime_error("unknown placeholder {{" + std::string(kind) + ":" + std::string(argument) + "}}");
  }

  // Every choice control and every group's reasons once.
  void CheckComplete() const {
    for (const auto& field : quote::kChoiceControlFields)
      if (m_placed.count(std::string(field.name)) != 1) throw std::runtime_error("choice " + std::string(field.name) + " not placed");
    for (const quote::ChoiceControlGroup& group : quote::kChoiceControlGroups)
      if (m_placed.count("reasons:" + std::string(group.box)) != 1)
        throw std::runtime_error("reasons of " + std::string(group.box) + " not placed");
  }

 private:
  void Place(const std::string& what) {
    if (!m_placed.insert(what).second) throw std::runtime_error(what + " placed twice");
  }

  static const quote::ChoiceControlGroup& GroupOf(std::size_t field) {
    return *quote::GroupOf(quote::kChoiceControlFields[field].flag);
  }

  // The element that says why a disabled control is disabled: one per
  // reason and group, named after its first control.
  std::string ReasonId(std::size_t field) const {
    const quote::ChoiceControlGroup& group = GroupOf(field);
    for (std::size_t i = group.first; i < group.first + group.count; ++i)
      if (m_reasons[i] == m_reasons[field]) return "why-" + std::string(quote::kChoiceControlFields[i].name);
    return {};
  }

  // The groups as the template's form lays them out: each on lines of its
  // own, the first where the placeholder stands.
  std::string Choices() {
    std::string html;
    for (const quote::ChoiceControlGroup& group : quote::kChoiceControlGroups) {
      if (!html.empty()) html += "\n    ";
      html += "<fieldset id=\"" + std::string(group.box) + "\"><legend>" + Html(Caption(group.box)) + "</legend>";
      for (std::size_t field = group.first; field < group.first + group.count; ++field)
        html += "\n      " + Choice(field);
      html += "\n      " + Reasons(group.box) + "\n    </fieldset>";
    }
    return html;
  }

  std::string Choice(std::size_t field) {
    const quote::ChoiceControlGroup& group = GroupOf(field);
    const std::string id(quote::kChoiceCatalogue[field].name);
    Place(id);
    const quote::ChoiceFlag flag = m_controls.*quote::kChoiceControlFields[field].flag;
    std::string html = "<div class=\"choice\"><input type=\"";
    html += group.radio ? "radio\" name=\"" + std::string(group.box) + "\"" : "checkbox\"";
    html += " id=\"" + id + "\"";
    if (flag.checked) html += " checked";
    if (!flag.enabled) html += " disabled aria-describedby=\"" + ReasonId(field) + "\"";
    html += "><label for=\"" + id + "\">" + Html(quote::FieldCaption(field)) + "</label></div>";
    return html;
  }

  std::string Reasons(std::string_view groupBox) {
    Place("reasons:" + std::string(groupBox));
    std::string html = "<div class=\"reasons\" id=\"reasons-" + std::string(groupBox) + "\">";
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < quote::kChoiceControlCount; ++i) {
      if (m_reasons[i].empty() || GroupOf(i).box != groupBox) continue;
      const std::string id = ReasonId(i);
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
      ids.push_back(id);
      html += "<p id=\"" + id + "\">" + Html(m_reasons[i]) + "</p>";
    }
    return html + "</div>";
  }

  static std::string Hint() {
    const std::u16string hint = quote::PageHintText();
    std::string html;
    for (std::size_t at = 0; at <= hint.size();) {
      const std::size_t end = std::min(hint.find(u"\n\n", at), hint.size());
      html += "<p>" + Html(std::u16string_view(hint).substr(at, end - at)) + "</p>";
      at = end + 2;
    }
    return html;
  }

  quote::ChoiceControls m_controls;
  quote::ChoiceReasons m_reasons;
  std::set<std::string> m_placed;
};

std::string Generate(const std::string& layout, bool form) {
  for (const char c : layout)
    if (static_cast<unsigned char>(c) >= 0x80) throw std::runtime_error("the template holds text outside ASCII");
  Page page;
  std::string out;
  std::size_t at = 0;
  for (std::size_t open; (open = std::min(layout.find("{{", at), layout.find("<!--", at))) != std::string::npos;) {
    if (layout.compare(open, 4, "<!--") == 0) {
      std::size_t end = layout.find("-->", open + 4);
      if (end == std::string::npos) throw std::runtime_error("unclosed comment");
      end += 3;
      if (layout.compare(end, 2, "\r\n") == 0) end += 2;
      else if (layout.compare(end, 1, "\n") == 0) end += 1;
      out.append(layout, at, open - at);
      at = end;
      continue;
    }
    const std::size_t close = layout.find("}}", open);
    if (close == std::string::npos) throw std::runtime_error("unclosed placeholder");
    const std::string_view placeholder = std::string_view(layout).substr(open + 2, close - open - 2);
    const std::size_t colon = placeholder.find(':');
    const std::string_view kind = placeholder.substr(0, colon);
    const std::string_view argument = colon == std::string_view::npos ? std::string_view() : placeholder.substr(colon + 1);
    out.append(layout, at, open - at).append(page.Expand(kind, argument));
    at = close + 2;
  }
  out.append(layout, at);
  if (form) page.CheckComplete();
  return out;
}

// The installed app's manifest, as JSON.stringify writes it.
std::string Manifest() {
  const auto text = [](std::u16string_view value) {
    std::string json = "\"";
    for (const char c : Utf8(value)) {
      if (c == '"' || c == '\\') json += '\\';
      json += c;
    }
    return json + "\"";
  };
  const auto icon = [](std::string_view src, std::string_view sizes, std::string_view type) {
    return "{\"src\":\"" + std::string(src) + "\",\"sizes\":\"" + std::string(sizes) + "\",\"type\":\"" +
           std::string(type) + "\"}";
  };
  return "{\"id\":\"./\",\"name\":" + text(quote::kWindowTitle) + ",\"short_name\":" + text(quote::kWebAppShortName) +
         ",\"lang\":\"ja\",\"dir\":\"ltr\",\"start_url\":\"./\",\"scope\":\"./\",\"display\":\"standalone\"," +
         "\"theme_color\":\"" + std::string(kLightThemeColor) + "\",\"background_color\":\"#ffffff\",\"icons\":[" +
         icon("icon.svg", "any", "image/svg+xml") + "," + icon("icon-192.png", "192x192", "image/png") + "," +
         icon("icon-512.png", "512x512", "image/png") + "]}\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 3 && std::string_view(argv[1]) == "--manifest") {
    std::ofstream out(argv[2], std::ios::binary);
    out << Manifest();
    if (out.flush()) return 0;
    std::cerr << "page_generator: cannot write " << argv[2] << '\n';
    return 1;
  }
  const bool form = !(argc == 4 && std::string_view(argv[1]) == "--no-form");
  if (argc != (form ? 3 : 4)) {
    std::cerr << "usage: page_generator [--no-form] TEMPLATE OUTPUT\n";
    return 2;
  }
  const char* const input = argv[argc - 2];
  const char* const output = argv[argc - 1];
  try {
    std::ifstream in(input, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + input);
    const std::string layout{std::istreambuf_iterator<char>(in), {}};
    const std::string page = Generate(layout, form);
    std::ofstream out(output, std::ios::binary);
    out << page;
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + output);
  } catch (const std::exception& error) {
    std::cerr << "page_generator: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
