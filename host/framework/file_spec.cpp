/*
 * Implements FileSpec, which keeps a path as four strings whose concatenation is the full path.
 * setFullPath is the one place that splits a path. Each part setter validates or completes its
 * value, builds a full path from the new part and the other three, and re-splits it, so all four
 * parts come from one split. The late-bound accesses and assigns go straight to these members.
 */
#include "host/framework/file_spec.h"

#include "host/object/binding.h"
#include "host/value/ascii.h"
#include "host/value/raise.h"
#include "host/value/text.h"

namespace host {

namespace {

bool isSeparator(char c) noexcept {
  return c == '/' || c == '\\';
}
bool hasSeparator(std::string_view s) noexcept {
  return s.find_first_of("/\\") != std::string_view::npos;
}

FileSpec& fileSpecOf(Object& o) {
  return static_cast<FileSpec&>(o);
}

// One access and one assign per part, both over the C++ members.
struct PartBinding {
  const char* name;
  const std::string& (FileSpec::*get)() const noexcept;
  void (FileSpec::*set)(std::string_view);
};
constexpr PartBinding kParts[] = {
    {"Drive", &FileSpec::Drive, &FileSpec::setDrive},
    {"Path", &FileSpec::Path, &FileSpec::setPath},
    {"FileName", &FileSpec::FileName, &FileSpec::setFileName},
    {"Extension", &FileSpec::Extension, &FileSpec::setExtension},
};

template <size_t I>
void bindPart(ClassInfo& c) {
  c.access(kParts[I].name, [](Object& o) { return Usual((fileSpecOf(o).*kParts[I].get)()); });
  // The assign returns the part as stored after the re-split, which may differ from the value
  // given: assigning Drive "C" returns "C:".
  c.assign(kParts[I].name, [](Object& o, const Usual& v) {
    (fileSpecOf(o).*kParts[I].set)(ToTextArg(v, kParts[I].name, 1));
    return Usual((fileSpecOf(o).*kParts[I].get)());
  });
}

template <size_t... I>
void bindParts(ClassInfo& c, std::index_sequence<I...>) {
  (bindPart<I>(c), ...);
}

// FileSpec{path}.
Usual init(Object& o, CallArgs& a) {
  fileSpecOf(o).setFullPath(a[0].isNil() ? std::string() : ToTextArg(a[0], "FILESPEC:INIT", 1));
  return Usual(Ref<FileSpec>(&fileSpecOf(o)));
}

}  // namespace

const ClassInfo& FileSpec::Class() {
  static ClassInfo& c = []() -> ClassInfo& {
    ClassInfo& info = RegisterClass("FileSpec", nullptr, [] { return ObjectRef(new FileSpec()); });
    info.method("Init", 1, init)
        .access("FullPath", [](Object& o) { return Usual(fileSpecOf(o).FullPath()); })
        .assign("FullPath", [](Object& o, const Usual& v) {
          fileSpecOf(o).setFullPath(ToTextArg(v, "FullPath", 1));
          return Usual(fileSpecOf(o).FullPath());
        });
    bindParts(info, std::make_index_sequence<std::size(kParts)>());
    return info;
  }();
  return c;
}

FileSpec::FileSpec() : FileSpec(Class()) {}
FileSpec::FileSpec(const ClassInfo& cls) : Object(cls) {}

Ref<FileSpec> FileSpec::make(std::string_view fullPath) {
  Ref<FileSpec> s = makeRef<FileSpec>();
  s->setFullPath(fullPath);
  return s;
}

std::string FileSpec::FullPath() const {
  return drive_ + path_ + fileName_ + extension_;
}

void FileSpec::setFullPath(std::string_view fullPath) {
  std::string_view rest = TrimBlanks(fullPath);
  std::string_view drive;
  // A drive is a letter and a colon at the very start. "C:\data\CUST.DBF" gives drive "C:" and
  // rest "\data\CUST.DBF", while "1:x" keeps everything in rest.
  if (rest.size() >= 2 && isAsciiLetter(rest[0]) && rest[1] == ':') {
    drive = rest.substr(0, 2);
    rest.remove_prefix(2);
  }
  const size_t lastSeparator = rest.find_last_of("/\\");
  // The path runs through the last separator of either kind. For rest "\data\CUST.DBF" the last
  // separator is at index 5, so path is "\data\" and file is "CUST.DBF". With no separator, the
  // whole rest is the file.
  const size_t fileStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
  const std::string_view file = rest.substr(fileStart);
  // A dot at the start of the component, or a component of dots only, is
  // part of the name.
  size_t dot = file.rfind('.');
  if (dot == 0 || dot == std::string_view::npos ||
      file.find_first_not_of('.') == std::string_view::npos) {
    // A dot at the end leaves the extension empty and the whole component as the name. "CUST.DBF"
    // keeps dot 4, giving "CUST" and ".DBF", while "a." gives "a" and ".".
    dot = file.size();
  }
  drive_ = drive;
  path_ = rest.substr(0, fileStart);
  fileName_ = file.substr(0, dot);
  extension_ = file.substr(dot);
}

void FileSpec::setDrive(std::string_view drive) {
  const bool valid =
      drive.empty() ||
      (isAsciiLetter(drive[0]) && (drive.size() == 1 || (drive.size() == 2 && drive[1] == ':')));
  if (!valid) raiseArgError("Drive", 1, Usual(drive));
  // The letter is re-joined with a colon whether or not one was given, so "C" and "C:" end up the
  // same. An empty drive drops the drive.
  setFullPath(std::string(drive.substr(0, 1)) + (drive.empty() ? "" : ":") + path_ + fileName_ +
              extension_);
}

void FileSpec::setPath(std::string_view path) {
  std::string p(path);
  if (!p.empty() && !isSeparator(p.back())) {
    // A separator is added only when missing, in the path's style: "dir" and "a/b\c" get "/", and
    // "a\b" gets "\".
    const bool backslashesOnly =
        p.find('\\') != std::string::npos && p.find('/') == std::string::npos;
    p += backslashesOnly ? '\\' : '/';
  }
  setFullPath(drive_ + p + fileName_ + extension_);
}

void FileSpec::setFileName(std::string_view fileName) {
  if (hasSeparator(fileName)) raiseArgError("FileName", 1, Usual(fileName));
  // Because of the re-split, a dot in the new name can move the split. Name "a.b" with extension
  // ".c" ends as FileName "a.b" and Extension ".c", but name "a.b" with no extension becomes
  // FileName "a" and Extension ".b".
  setFullPath(drive_ + path_ + std::string(fileName) + extension_);
}

void FileSpec::setExtension(std::string_view extension) {
  if (hasSeparator(extension)) raiseArgError("Extension", 1, Usual(extension));
  // "dbf" becomes ".dbf", and an empty extension removes the extension.
  const std::string dot = extension.empty() || extension[0] == '.' ? "" : ".";
  setFullPath(drive_ + path_ + fileName_ + dot + std::string(extension));
}

}  // namespace host
