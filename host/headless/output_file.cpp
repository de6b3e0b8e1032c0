// The error every headless output raises, and whole files written at once.
#include "host/headless/output_file.h"

#include <fstream>
#include <stdexcept>

namespace host {

void cannotWrite(const std::filesystem::path& file) {
  throw std::runtime_error("no se puede escribir " + file.string());
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  if (!out) cannotWrite(file);
}

}  // namespace host
