#pragma once
// The lines of a dimension record file as the workbench reads them: UTF-8
// text whichever side wrote the file. The kernel writes its record files
// ("VORTENA.DIM", "VORTENA.KDM") in its code page 866 (a CAD file name, a
// dimension name in Cyrillic); the workbench's and the CAD side's own
// record files are UTF-8.

#include <string>
#include <vector>

namespace vz::model {

/// Whether the record file is one the kernel writes, by its name.
bool Is_Kernel_Record_File(const std::string& fileName);
/// One line the kernel may have written as UTF-8 text: converted from 866
/// unless it is the workbench's own UTF-8 (a file in the kernel's place).
std::string Kernel_Record_Line_Text(const std::string& line);
/// One line of a record file as UTF-8 text: as the kernel's line when the
/// file is the kernel's, as it stands otherwise.
std::string Dim_Record_Line_Text(bool kernelFile, const std::string& line);
/// The lines of a record file as UTF-8 text (none when it cannot be read).
std::vector<std::string> Get_DimRecordLines_From_File(const std::string& fileName);

}  // namespace vz::model
