/*
 * Builds the text part by part into one string. It then wraps the text in a HyperLabel whose name
 * is the error's function symbol and whose caption is its generic code in decimal.
 */
#include "server/core/status_label.h"

#include <string>

#include "host/framework/hyper_label.h"
#include "host/object/class_info.h"

namespace qv::core {

using host::Usual;

namespace {

constexpr std::string_view kSeparator = "\\n- ";
constexpr std::string_view kParagraph = "\\n\\n ";

}  // namespace

Usual statusLabel(host::Symbol className, const Usual& serverLabel, const host::Error& error) {
  std::string text(className.name());
  text += ": ";
  // A label that is not a HyperLabel adds nothing, so the text then ends in ": ".
  if (const auto* label = host::ObjectAs<host::HyperLabel>(serverLabel)) {
    text += label->Caption.empty() ? std::string(label->NameSym.name()) : label->Caption;
  }
  if (error.GenCode > 0) {
    text.append(kSeparator).append(host::ErrString(error.GenCode));
    text += " (" + std::to_string(error.GenCode) + ")";
  }
  if (!error.SubCodeText.empty()) text += " (" + error.SubCodeText + ")";
  if (error.OsCode > 0) {
    text.append(kSeparator).append(host::DosErrString(error.OsCode));
    text += " (" + std::to_string(error.OsCode) + ")";
  }
  if (!error.Description.empty()) text.append(kParagraph).append(error.Description);
  // With no generic code the caption is "0".
  return Usual(host::HyperLabel::make(error.FuncSym, std::to_string(error.GenCode), text));
}

}  // namespace qv::core
