/*
 * Implements HyperLabel and LabelArg, which DataField and FieldSpec use to turn a name argument
 * into a label. Both Init and LabelArg convert the name with ToSymbolArg before calling
 * nameAsGiven. That call raises for any other kind, so nameAsGiven only sees a STRING or a SYMBOL.
 */
#include "host/framework/hyper_label.h"

#include "host/object/binding.h"
#include "host/value/raise.h"

namespace host {

namespace {

// The default caption: the name as the caller wrote it.
std::string nameAsGiven(const Usual& name) {
  return std::string(name.isString() ? name.asString() : name.asSymbol().name());
}

// HyperLabel{name [, caption, description]}.
Usual init(Object& o, CallArgs& a) {
  constexpr std::string_view kInit = "HYPERLABEL:INIT";
  auto& label = static_cast<HyperLabel&>(o);
  label.NameSym = ToSymbolArg(a[0], kInit, 1);
  label.Caption = a[1].isNil() ? nameAsGiven(a[0]) : ToTextArg(a[1], kInit, 2);
  label.Description = a[2].isNil() ? std::string() : ToTextArg(a[2], kInit, 3);
  return Usual(Ref<HyperLabel>(&label));
}

Usual nameText(Object& o) {
  return Usual(static_cast<HyperLabel&>(o).NameSym.name());
}

}  // namespace

const ClassInfo& HyperLabel::Class() {
  static ClassInfo& c = []() -> ClassInfo& {
    ClassInfo& info =
        RegisterClass("HyperLabel", nullptr, [] { return ObjectRef(new HyperLabel()); });
    info.method("Init", 3, init).access("Name", nameText);
    BindAccess<"NameSym", &HyperLabel::NameSym>(info);
    BindMember<"Caption", &HyperLabel::Caption>(info);
    BindMember<"Description", &HyperLabel::Description>(info);
    return info;
  }();
  return c;
}

HyperLabel::HyperLabel() : Object(Class()) {}

Ref<HyperLabel> HyperLabel::make(Symbol name) {
  // Here the caption is the symbol's own text, whereas Init and LabelArg take it from the argument
  // as written.
  return make(name, std::string(name.name()));
}

Ref<HyperLabel> HyperLabel::make(Symbol name, std::string caption, std::string description) {
  Ref<HyperLabel> label = makeRef<HyperLabel>();
  label->NameSym = name;
  label->Caption = std::move(caption);
  label->Description = std::move(description);
  return label;
}

Ref<HyperLabel> LabelArg(const Usual& name, std::string_view function, uint32_t argNum) {
  // An existing HyperLabel is shared, not copied: the returned Ref points at the same object, so a
  // change to its caption is seen by every holder.
  if (HyperLabel* label = ObjectAs<HyperLabel>(name)) return Ref<HyperLabel>(label);
  const Symbol sym = ToSymbolArg(name, function, argNum);
  return HyperLabel::make(sym, nameAsGiven(name));
}

}  // namespace host
