// The machine as a whole: software interrupts through the vector table, the
// port bus, the interrupt flag, reset, the presenter that shows it, and the
// end of the process (with the close request of a presenter's window).
//
// Interrupts with a BIOS or DOS entry at reset:
//   10h video BIOS, 16h keyboard BIOS, 1Ah clock BIOS.
// Every other vector starts as an entry that returns at once, as an IRET does.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/devices.h"
#include "pc/dos.h"

namespace {

InterruptVector g_vectors[256];
bool g_interrupts_enabled = true;
Adapter g_adapter = Adapter::Vga;
Presenter* g_presenter = nullptr;
bool g_tracing = false;
std::vector<PortEvent> g_trace;
bool g_shut_down = false;
int (*g_close_handler)(int may_refuse) = nullptr;

void IretHandler(REGS&, void*) {}

void Trace(bool out, uint16_t port, uint8_t value) {
  if (g_tracing) g_trace.push_back({out, port, value, g_interrupts_enabled});
}

struct AdapterEntry {
  Adapter adapter;
  const char* name;
};
constexpr AdapterEntry kAdapterNames[] = {
    {Adapter::Vga, "vga"},         {Adapter::Ega, "ega"}, {Adapter::Ega64, "ega64"},
    {Adapter::EgaMono, "egamono"}, {Adapter::Cga, "cga"}, {Adapter::Hercules, "hercules"},
    {Adapter::Mono, "mono"},
};

}  // namespace

int Int86(int number, const REGS* in, REGS* out) {
  return Int86x(number, in, out, nullptr);
}

int Int86x(int number, const REGS* in, REGS* out, void* far_buffer) {
  REGS regs = *in;
  regs.x.cflag = 0;
  g_vectors[number & 0xFF](regs, far_buffer);
  *out = regs;
  return out->x.ax;
}

uint8_t In(uint16_t port) {
  uint8_t value = 0xFF;  // an empty bus reads as all ones
  if (!VideoPortIn(port, value)) SpeakerPortIn(port, value);
  Trace(false, port, value);
  return value;
}

void Out(uint16_t port, uint8_t value) {
  Trace(true, port, value);
  if (!VideoPortOut(port, value)) SpeakerPortOut(port, value);
}

void OutW(uint16_t port, uint16_t value) {
  Out(port, static_cast<uint8_t>(value & 0xFF));
  Out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void DisableInterrupts() {
  g_interrupts_enabled = false;
}
void EnableInterrupts() {
  g_interrupts_enabled = true;
}
bool InterruptsEnabled() {
  return g_interrupts_enabled;
}

InterruptVector DosGetVect(int number) {
  return g_vectors[number & 0xFF];
}
void DosSetVect(int number, InterruptVector vector) {
  g_vectors[number & 0xFF] = vector ? vector : IretHandler;
}

int AdapterFromName(const std::string& name, Adapter& out) {
  for (const AdapterEntry& entry : kAdapterNames) {
    if (name == entry.name) {
      out = entry.adapter;
      return 1;
    }
  }
  return 0;
}

const char* AdapterName(Adapter adapter) {
  for (const AdapterEntry& entry : kAdapterNames) {
    if (entry.adapter == adapter) return entry.name;
  }
  return "?";
}

void PcReset(Adapter adapter) {
  g_adapter = adapter;
  for (InterruptVector& vector : g_vectors) vector = IretHandler;
  g_vectors[0x10] = BiosVideoService;
  g_vectors[0x16] = BiosKeyboardService;
  g_vectors[0x1A] = BiosClockService;
  g_vectors[0x33] = MouseService;
  g_interrupts_enabled = true;
  g_presenter = nullptr;
  g_tracing = false;
  g_trace.clear();
  g_shut_down = false;
  g_close_handler = nullptr;
  VideoReset(adapter);
  KeyboardReset();
  MouseReset();
  ClockReset();
  SpeakerReset();
  HeapReset();
  DosReplaceReset();
  DosReadFailAt(-1, 0);
  DosProgramPathReset();
}

Adapter PcAdapter() {
  return g_adapter;
}

void AttachPresenter(Presenter* presenter) {
  g_presenter = presenter;
  g_shut_down = false;
}
Presenter* AttachedPresenter() {
  return g_presenter;
}

void PortTraceStart() {
  g_trace.clear();
  g_tracing = true;
}

std::vector<PortEvent> PortTraceStop() {
  g_tracing = false;
  std::vector<PortEvent> events;
  events.swap(g_trace);
  return events;
}

void DosShutdownDisplay() {
  if (g_shut_down) return;
  g_shut_down = true;
  if (g_presenter) g_presenter->Shutdown();
}

void DosExit(int code) {
  DosShutdownDisplay();
  std::fflush(stdout);
  std::exit(code);
}

int DosStdoutIsTerminal() {
  return isatty(STDOUT_FILENO);
}

int DosHasUser() {
  return g_presenter ? g_presenter->HasUser() : 1;
}

void DosSetCloseHandler(int (*handler)(int may_refuse)) {
  g_close_handler = handler;
}

void DosRequestClose(int may_refuse) {
  // Taken first: a handler that closes again must not run twice.
  int (*handler)(int) = g_close_handler;
  g_close_handler = nullptr;
  if (handler && !handler(may_refuse) && may_refuse) {
    // Kept going: the next close asks again.
    g_close_handler = handler;
    return;
  }
  DosExit(0);
}

int DosConfirmClose(const char* question) {
  return g_presenter ? g_presenter->ConfirmClose(question) : 1;
}
