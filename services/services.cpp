/*
 * Hands callers the installed object through an unowned pointer, or else a do-nothing fallback.
 */
#include "services/services.h"

namespace {

ProgramServices g_none;
ProgramServices* g_installed = nullptr;

}  // namespace

ProgramServices& Services() {
  return g_installed ? *g_installed : g_none;
}

void InstallServices(ProgramServices* services) {
  g_installed = services;
}
