#include "workbench/app/windows_module.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vz::app {

namespace {

/// The options of the batch steps that draw nothing.
constexpr std::array<std::string_view, 3> kGuiFreeOptions = {"load-prepare-tkr-ttr", "exec-kernod-silence",
                                                             "covert-vork"};

bool isGuiFreeOption(std::string_view name) {
  for (std::string_view o : kGuiFreeOptions)
    if (name == o) return true;
  return false;
}

#if defined(__x86_64__)
constexpr Elf64_Half kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kThisMachine = EM_AARCH64;
#else
constexpr Elf64_Half kThisMachine = EM_NONE;  // not checked
#endif

/// The loaded segment whose addresses hold [vaddr, vaddr + size); none when
/// no segment does.
const Elf64_Phdr* segmentHolding(const std::vector<Elf64_Phdr>& ph, std::uint64_t vaddr, std::uint64_t size) {
  for (const Elf64_Phdr& p : ph)
    if (p.p_type == PT_LOAD && vaddr >= p.p_vaddr && size <= p.p_memsz && vaddr - p.p_vaddr <= p.p_memsz - size)
      return &p;
  return nullptr;
}

/// Why the program-header table cannot be that of a library the loader
/// maps whole: the loader trusts it and, on a damaged one, maps too little
/// and reads its own tables from addresses that hold nothing (a crash, not
/// an error it reports). Empty when it is plausible.
std::string programHeaderFault(const std::vector<Elf64_Phdr>& ph) {
  const Elf64_Phdr* previous = nullptr;
  const Elf64_Phdr* dynamic = nullptr;
  for (const Elf64_Phdr& p : ph) {
    if (p.p_type == PT_DYNAMIC) dynamic = &p;
    if (p.p_type != PT_LOAD) continue;
    if (p.p_filesz > p.p_memsz) return "сегмент библиотеки длиннее в файле, чем в памяти";
    if (p.p_align > 1 && ((p.p_align & (p.p_align - 1)) != 0 || p.p_offset % p.p_align != p.p_vaddr % p.p_align))
      return "сегмент библиотеки не выровнен";
    if (!previous && p.p_offset != 0) return "первый загружаемый сегмент не начинается с заголовка библиотеки";
    if (previous && p.p_vaddr < previous->p_vaddr + previous->p_memsz)
      return "загружаемые сегменты библиотеки идут не по порядку адресов или перекрываются";
    previous = &p;
  }
  if (!previous) return "в таблице сегментов нет ни одного загружаемого сегмента";
  if (!dynamic) return "в таблице сегментов нет сегмента связей с другими библиотеками";
  const Elf64_Phdr* holder = segmentHolding(ph, dynamic->p_vaddr, dynamic->p_memsz);
  if (dynamic->p_filesz == 0 || dynamic->p_filesz % sizeof(Elf64_Dyn) != 0 || !holder ||
      dynamic->p_offset - holder->p_offset != dynamic->p_vaddr - holder->p_vaddr)
    return "сегмент связей с другими библиотеками лежит вне загружаемых сегментов";
  return {};
}

/// Why the dynamic section cannot be read by the loader: the tables it
/// names (strings, symbols, hash) lie outside the loaded segments, or it has
/// no end. Empty when it is plausible.
std::string dynamicSectionFault(std::ifstream& in, const std::vector<Elf64_Phdr>& ph) {
  const Elf64_Phdr* dynamic = nullptr;
  for (const Elf64_Phdr& p : ph)
    if (p.p_type == PT_DYNAMIC) dynamic = &p;
  std::vector<Elf64_Dyn> dyn(dynamic->p_filesz / sizeof(Elf64_Dyn));
  in.clear();
  in.seekg(static_cast<std::streamoff>(dynamic->p_offset));
  if (!in.read(reinterpret_cast<char*>(dyn.data()), static_cast<std::streamsize>(dyn.size() * sizeof(Elf64_Dyn))))
    return "сегмент связей с другими библиотеками не прочитан";
  std::uint64_t strtab = 0, strsz = 0, symtab = 0, hash = 0;
  bool ended = false;
  for (const Elf64_Dyn& d : dyn) {
    if (d.d_tag == DT_NULL) {
      ended = true;
      break;
    }
    if (d.d_tag == DT_STRTAB) strtab = d.d_un.d_ptr;
    if (d.d_tag == DT_STRSZ) strsz = d.d_un.d_val;
    if (d.d_tag == DT_SYMTAB) symtab = d.d_un.d_ptr;
    if (d.d_tag == DT_GNU_HASH || d.d_tag == DT_HASH) hash = d.d_un.d_ptr;
  }
  if (!ended) return "таблица связей с другими библиотеками без конца";
  if (strtab == 0 || strsz == 0 || symtab == 0 || hash == 0 || !segmentHolding(ph, strtab, strsz) ||
      !segmentHolding(ph, symtab, sizeof(Elf64_Sym)) || !segmentHolding(ph, hash, 16))
    return "таблицы имен библиотеки лежат вне загружаемых сегментов";
  return {};
}

/// The least size the file must have for its header's tables and its
/// loaded segments to lie in it; 0 when the header itself is not that of a
/// 64-bit shared library of this machine, or its program-header table is
/// implausible (why says what is wrong).
std::uint64_t neededSize(std::ifstream& in, std::uint64_t size, std::string& why) {
  Elf64_Ehdr eh{};
  if (size < sizeof eh || !in.read(reinterpret_cast<char*>(&eh), sizeof eh)) {
    why = "в файле " + std::to_string(size) + " байт, нет даже заголовка библиотеки";
    return 0;
  }
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) {
    why = "файл не является библиотекой (нет заголовка ELF)";
    return 0;
  }
  // Another machine's library the loader names itself; these fields only
  // say whether the tables below can be read at all.
  if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_type != ET_DYN || eh.e_phentsize != sizeof(Elf64_Phdr)) {
    why = "файл не является 64-битной разделяемой библиотекой";
    return 0;
  }
  if (eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_ident[EI_VERSION] != EV_CURRENT || eh.e_version != EV_CURRENT ||
      eh.e_ehsize != sizeof(Elf64_Ehdr) || (kThisMachine != EM_NONE && eh.e_machine != kThisMachine) ||
      eh.e_phoff < sizeof(Elf64_Ehdr) || eh.e_phnum == 0 || eh.e_phnum >= PN_XNUM) {
    why = "заголовок библиотеки испорчен";
    return 0;
  }
  std::uint64_t need = std::uint64_t{eh.e_phoff} + std::uint64_t{eh.e_phnum} * sizeof(Elf64_Phdr);
  if (eh.e_shnum != 0) need = std::max(need, std::uint64_t{eh.e_shoff} + std::uint64_t{eh.e_shnum} * eh.e_shentsize);
  if (std::uint64_t{eh.e_phoff} + std::uint64_t{eh.e_phnum} * sizeof(Elf64_Phdr) > size) return need;
  // The loader maps every loaded segment from the file: one past the file's
  // end is read as a bus error, not as an error the loader reports.
  std::vector<Elf64_Phdr> ph(eh.e_phnum);
  in.seekg(static_cast<std::streamoff>(eh.e_phoff));
  if (!in.read(reinterpret_cast<char*>(ph.data()), static_cast<std::streamsize>(ph.size() * sizeof(Elf64_Phdr)))) {
    why = "таблица сегментов библиотеки не прочитана";
    return 0;
  }
  for (const Elf64_Phdr& p : ph) {
    if (p.p_type == PT_LOAD || p.p_type == PT_DYNAMIC) {
      // Sizes beyond any file: a damaged table, not a cut file.
      if (p.p_offset > (std::uint64_t{1} << 40) || p.p_filesz > (std::uint64_t{1} << 40)) {
        why = "таблица сегментов библиотеки испорчена";
        return 0;
      }
      need = std::max(need, std::uint64_t{p.p_offset} + p.p_filesz);
    }
  }
  if (need > size) return need;
  why = programHeaderFault(ph);
  if (why.empty()) why = dynamicSectionFault(in, ph);
  return why.empty() ? need : 0;
}

/// Why the module file cannot be a whole library, from its bytes alone
/// (nothing of it is mapped); empty when it may be loaded. A missing file is
/// left to the loader, which names it.
std::string moduleFileDamage(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  std::string detail;
  if (!S_ISREG(st.st_mode)) {
    detail = "это не обычный файл";
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};  // unreadable: the loader says why
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const std::uint64_t need = neededSize(in, size, detail);
    if (detail.empty() && need > size)
      detail = "файл обрезан: в нем " + std::to_string(size) + " байт, а его заголовок требует не меньше " +
               std::to_string(need);
  }
  if (detail.empty()) return {};
  return "оконная часть программы " + path + " повреждена или не является библиотекой VORTENA-Z (" + detail +
         "); восстановите ее из сборки или установите программу заново";
}

}  // namespace

bool needsWindows(const std::vector<std::string>& params) {
  if (params.empty()) return true;
  // A value after a blank belongs to the "-name" before it; anything else
  // that is no option (a project to open, a stray word) goes to the
  // workbench that has its windows, which opens or refuses it as it always did.
  bool valueMayFollow = false;
  for (const std::string& p : params) {
    if (p.size() < 2 || p[0] != '-') {
      if (!valueMayFollow || p.empty()) return true;
      valueMayFollow = false;
      continue;
    }
    const bool longForm = p[1] == '-';
    std::string_view name = std::string_view(p).substr(longForm ? 2 : 1);
    const size_t eq = name.find('=');
    const bool hasValue = eq != std::string_view::npos;
    if (hasValue) name = name.substr(0, eq);
    if (!isGuiFreeOption(name)) return true;
    valueMayFollow = !longForm && !hasValue;
  }
  return false;
}

std::string windowsModulePath() {
  std::array<char, PATH_MAX> buf{};
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string exe(buf.data(), static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/EXT/" + VZ_WINDOWS_MODULE;
}

WindowsMain loadWindowsModule(std::string& why) {
  const std::string path = windowsModulePath();
  if (path.empty()) {
    why = "оконная часть программы не найдена: не удалось узнать папку программы (/proc/self/exe)";
    return nullptr;
  }
  // A damaged file is refused before the loader maps it.
  if (std::string damage = moduleFileDamage(path); !damage.empty()) {
    why = std::move(damage);
    return nullptr;
  }
  // Never unloaded: its windows and its state live to the end of the process.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* e = ::dlerror();
    why = "оконная часть программы не загружена: " + (e ? std::string(e) : path);
    return nullptr;
  }
  void* entry = ::dlsym(module, WINDOWS_MAIN_SYMBOL);
  if (!entry) {
    why = "в оконной части программы нет точки входа " + std::string(WINDOWS_MAIN_SYMBOL) + ": " + path;
    return nullptr;
  }
  return reinterpret_cast<WindowsMain>(entry);
}

}  // namespace vz::app
