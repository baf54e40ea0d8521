// Reads a top-level window as Windows keeps it, for the end-to-end tests
// of the Windows build.
//
// Usage: window_probe.exe CAPTION [--close]
//
// Finds the top-level window captioned CAPTION (exactly) and prints one
// line of JSON: its DPI (GetDpiForWindow), its client rectangle's size
// (GetClientRect) and top-left corner on the screen (ClientToScreen), its
// outer rectangle (GetWindowRect), its styles, and the frame that
// AdjustWindowRectExForDpi gives for those styles at that DPI, all in
// screen pixels: the probe is per-monitor aware (v2), so Windows scales
// none of them for it. With --close it then asks the window to close
// (WM_CLOSE), as its title bar's close button does. Exits 1 with a line on
// stderr when there is no such window, 2 on a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  const bool close = argc == 3 && std::wcscmp(argv[2], L"--close") == 0;
  if (argc != 2 && !close) {
    std::fputs("usage: window_probe.exe CAPTION [--close]\n", stderr);
    return 2;
  }
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  HWND window = FindWindowW(nullptr, argv[1]);
  if (!window) {
    std::fputs("window_probe: no top-level window has that caption\n", stderr);
    return 1;
  }
  const UINT dpi = GetDpiForWindow(window);
  RECT client{}, outer{}, frame{};
  GetClientRect(window, &client);
  GetWindowRect(window, &outer);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  AdjustWindowRectExForDpi(&frame, style, FALSE, ex_style, dpi);
  std::printf(
      "{\"dpi\": %u, \"visible\": %s, \"client\": [%ld, %ld, %ld, %ld], "
      "\"outer\": [%ld, %ld, %ld, %ld], \"style\": %lu, \"ex_style\": %lu, "
      "\"frame\": [%ld, %ld, %ld, %ld]}\n",
      dpi, IsWindowVisible(window) ? "true" : "false", origin.x, origin.y,
      client.right - client.left, client.bottom - client.top, outer.left, outer.top,
      outer.right - outer.left, outer.bottom - outer.top, static_cast<unsigned long>(style),
      static_cast<unsigned long>(ex_style), -frame.left, -frame.top, frame.right, frame.bottom);
  std::fflush(stdout);
  if (close) PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}
