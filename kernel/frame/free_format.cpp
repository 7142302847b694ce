#include "kernel/frame/free_format.h"

namespace vz::kernel::frame {

FreeLine& FreeLine::int2(std::int32_t) { return *this; }
FreeLine& FreeLine::int4(std::int64_t) { return *this; }
FreeLine& FreeLine::real(float) { return *this; }
FreeLine& FreeLine::real8(double) { return *this; }
FreeLine& FreeLine::logical(bool) { return *this; }
FreeLine& FreeLine::text(std::string_view) { return *this; }
std::string freeReal(float) { return {}; }
std::string freeReal8(double) { return {}; }
FreeReader::FreeReader(std::string_view input) : m_in(input) {}
int FreeReader::read(std::int16_t&) { return kReadEnd; }
int FreeReader::read(std::int32_t&) { return kReadEnd; }
int FreeReader::read(std::int64_t&) { return kReadEnd; }
int FreeReader::read(float&) { return kReadEnd; }
int FreeReader::read(double&) { return kReadEnd; }
int FreeReader::read(std::string&) { return kReadEnd; }
int FreeReader::read(bool&) { return kReadEnd; }
int FreeReader::read(const ReadTarget&) { return kReadEnd; }
FreeReader::Tok FreeReader::next(std::string&, bool&) { return Tok::End; }
int readFree(std::string_view, const std::vector<ReadTarget>&) { return kReadEnd; }

}  // namespace vz::kernel::frame
