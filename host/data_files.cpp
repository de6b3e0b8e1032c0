// A data file checked against its load header and copied into the graphics bank.
#include "host/data_files.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace host {

std::optional<std::string> loadIntoBank(const std::filesystem::path& file, GraphicsBank& bank,
                                        uint16_t offset, uint32_t capacity) {
  const std::string name = file.filename().string();
  std::ifstream in(file, std::ios::binary);
  if (!in) return "no se puede abrir el fichero " + name + " (" + file.string() + ")";
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) return "error al leer el fichero " + name;
  if (bytes.empty() || bytes[0] != loadFileMark) {
    return "el fichero " + name + " no es un fichero de carga (no empieza por 0xFD)";
  }
  if (bytes.size() < loadHeaderSize) {
    return "el fichero " + name + " es demasiado corto: le falta la cabecera de carga";
  }
  const uint32_t length = bytes[loadHeaderLengthAt] | bytes[loadHeaderLengthAt + 1] << 8;
  const uint32_t present = static_cast<uint32_t>(bytes.size()) - loadHeaderSize;
  const uint32_t count = length < present ? length : present;
  if (count > capacity) {
    return "los datos del fichero " + name + " (" + std::to_string(count) +
           " bytes) no caben en su zona de memoria (" + std::to_string(capacity) + " bytes)";
  }
  for (uint32_t i = 0; i < count; ++i) {
    bank.setByte(static_cast<uint16_t>(offset + i), bytes[loadHeaderSize + i]);
  }
  return std::nullopt;
}

}  // namespace host
