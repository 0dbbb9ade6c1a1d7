// The host's own classes, registered on first demand.
//
// Each host class registers itself the first time its Class() is called. A
// program may create an object by class name (CreateInstance(#HyperLabel))
// before any C++ code touched that class, and in a static library a class
// nobody references would not even be linked; FindClass therefore calls
// RegisterBuiltinClasses() once, which references and registers them all.
#pragma once

namespace host {

// Registers every class the host runtime defines; later calls do nothing.
void RegisterBuiltinClasses();

}  // namespace host
