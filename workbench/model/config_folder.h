#pragma once
// The configuration folders the program start passed over. The start takes
// the first folder it can write in; one it could not (a full disk, no
// permission) is remembered with the reason, so that the user learns that
// this run does not keep its settings where they were kept before.

#include <string>
#include <vector>

namespace vz::model {

/// A configuration folder the program start could not write in, and why.
struct TPassedOverFolder {
  std::string Folder;
  int Error = 0;  ///< the system's error number
};

/// The folders the last fixing of the program folders passed over, in the
/// order it tried them (empty when the first choice was taken).
std::vector<TPassedOverFolder>& ConfigDir_PassedOver();

/// The sentences that tell the user about them: each folder with the
/// system's reason (a full disk for one), then the folder this run keeps its
/// settings, recent projects and log in instead; empty when none was passed over.
std::vector<std::string> ConfigDir_Fallback_Texts();

}  // namespace vz::model
