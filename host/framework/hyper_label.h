// HyperLabel: a name with a caption and a description, as servers, fields
// and status reports carry them.
//
// Built as HyperLabel{name [, caption, description]}. The name is a symbol
// (given as a SYMBOL or a STRING) and is required. The caption defaults to the
// name as it was given, so that a field's label reads as the field's name; the
// description defaults to "".
//
// Late binding: class "HyperLabel", method Init 3; accesses Name (the name as
// text), NameSym (the symbol), Caption, Description; assigns Caption and
// Description (STRING only; anything else is an argument error).
//
// Objects are owned through Ref/Usual (host/value/object.h).
#pragma once

#include <string>

#include "host/value/object.h"
#include "host/value/usual.h"

namespace host {

class ClassInfo;

class HyperLabel : public Object {
 public:
  static const ClassInfo& Class();
  // The caption is the name's text.
  static Ref<HyperLabel> make(Symbol name);
  static Ref<HyperLabel> make(Symbol name, std::string caption, std::string description = {});

  // An unnamed label, for creation by name before Init.
  HyperLabel();

  Symbol NameSym;
  std::string Caption;
  std::string Description;

 protected:
  ~HyperLabel() override = default;
};

// The label named by `name`: a HyperLabel is taken as it is, a SYMBOL or
// STRING becomes a new label with that name. Anything else raises an argument
// error naming `function` and argument `argNum`.
Ref<HyperLabel> LabelArg(const Usual& name, std::string_view function, uint32_t argNum);

}  // namespace host
