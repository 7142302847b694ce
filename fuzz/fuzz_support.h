#pragma once
// What every harness needs: a private scratch folder of the process and the
// input written into a file there, since the readers under test read files.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vz::fuzz {

/// The process's own scratch folder (made on first use, ending with "/").
const std::string& scratchDir();
/// Writes the input to scratchDir() + name and returns the full name.
std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size);
/// Empties the scratch folder (for readers that leave backups or outputs
/// beside their input, which would pile up over the inputs).
void clearScratch();

}  // namespace vz::fuzz
