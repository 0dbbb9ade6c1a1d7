// FileSpec: a file path split into its parts. A plain value object: it never
// touches the file system.
//
//   FullPath = Drive + Path + FileName + Extension, always.
//
//   Drive      "" or a letter and a colon ("C:")
//   Path       "" or the directories, ending with a separator ("/" or "\")
//   FileName   the last component without its extension
//   Extension  "" or the last dot of the last component and what follows
//              (".DBF"); a component that starts with its only dot (".profile")
//              or is made of dots only has no extension
//
// Built as FileSpec{path}: a STRING, trimmed of surrounding blanks (NIL gives
// an empty FileSpec). Late binding: class "FileSpec", method Init 1; accesses and
// assigns Drive, Path, FileName, Extension and FullPath. Assigning a part
// re-splits the new full path, with these conveniences: a drive letter gets
// its colon, a path its final separator ("/", or "\" when the path uses only
// backslashes) and an extension its dot. A drive that is not a letter, or a
// file name or extension holding a separator, raises an argument error
// (generic code 1); so does a value that is not a STRING.
//
// Objects are owned through Ref/Usual (host/value/object.h).
#pragma once

#include <string>
#include <string_view>

#include "host/value/object.h"
#include "host/value/usual.h"

namespace host {

class ClassInfo;

class FileSpec : public Object {
 public:
  static const ClassInfo& Class();
  static Ref<FileSpec> make(std::string_view fullPath);

  // An empty FileSpec, for creation by name before Init.
  FileSpec();

  const std::string& Drive() const noexcept { return drive_; }
  const std::string& Path() const noexcept { return path_; }
  const std::string& FileName() const noexcept { return fileName_; }
  const std::string& Extension() const noexcept { return extension_; }
  std::string FullPath() const;

  // Each raises an argument error for a value the part cannot hold (above).
  void setFullPath(std::string_view fullPath);
  void setDrive(std::string_view drive);
  void setPath(std::string_view path);
  void setFileName(std::string_view fileName);
  void setExtension(std::string_view extension);

 protected:
  explicit FileSpec(const ClassInfo& cls);
  ~FileSpec() override = default;

 private:
  std::string drive_;
  std::string path_;
  std::string fileName_;
  std::string extension_;
};

}  // namespace host
