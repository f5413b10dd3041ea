#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database.h"

namespace lithona::trace {

// The plain lines Lithona writes to standard error as it works, each ended
// by "\n", with no level or time: scripts and the end-to-end tests read
// them, so their words are written here alone.
//
// A store writes many of them at once (loading a file, undoing an import):
// the Append forms collect them in `lines`, and Write sends such a batch in
// one piece, since std::cerr is unbuffered and a write per line made a
// start with 100,000 samples some 600 ms slower.

// "Added new sample: RECORD": a sample joined the store.
void AppendAdded(std::string& lines, const Database::Sample& sample);
// "Updated sample: RECORD": a sample replaced the stored one with its id.
void AppendUpdated(std::string& lines, const Database::Sample& sample);
// "Removed sample: RECORD": a sample left the store.
void AppendRemoved(std::string& lines, const Database::Sample& sample);
// Writes collected lines to standard error.
void Write(const std::string& lines);
// For a load's many lines: an empty batch with room for a piece, and the
// piece written out (and the batch emptied) once it is full. Write sends
// what is left at the end.
std::string PieceBuffer();
void WriteWhenFull(std::string& lines);

// "Likely 3x Gold (error 0.10929%)": a prediction, the error in percent in
// the stream's default form (six significant digits, no trailing zeros).
void Likely(int32_t count, const std::string& material, double error);
// "Material chosen: Gold": Enter in an entry's field records it.
void MaterialChosen(const std::string& material);
// "Current buffer is go": Tab in the material field, before completing.
void CurrentBuffer(std::string_view text);

}  // namespace lithona::trace
