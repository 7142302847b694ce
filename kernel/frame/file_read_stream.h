#pragma once
// A kernel input file read as a stream: a plain file from the copy of its
// bytes that the file layer keeps while it stays the same file, anything
// else opened as it is, so that its failure shows as a failed stream.

#include "kernel/frame/file_layer.h"

#include <fstream>
#include <istream>
#include <memory>
#include <sstream>
#include <string>

namespace vz::kernel::frame {

class FileReadStream {
 public:
  explicit FileReadStream(const std::string& path) : m_bytes(fileBytes(path)) {
    if (m_bytes) m_copy.str(*m_bytes);
    else m_file.open(path, std::ios::binary);
  }
  std::istream& stream() { return m_bytes ? static_cast<std::istream&>(m_copy) : m_file; }

 private:
  std::shared_ptr<const std::string> m_bytes;
  std::istringstream m_copy;
  std::ifstream m_file;
};

}  // namespace vz::kernel::frame
