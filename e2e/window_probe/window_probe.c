/* Reads a top-level window as Windows keeps it, for the end-to-end tests.
 *
 * Usage: window_probe.exe CAPTION
 *
 * Finds the top-level window captioned CAPTION (exactly) and prints one
 * line of JSON: its DPI (GetDpiForWindow), its client rectangle
 * (GetClientRect) and its outer rectangle (GetWindowRect), in screen
 * pixels, its styles, and the frame that AdjustWindowRectExForDpi gives for
 * those styles at that DPI. The probe is per-monitor aware (v2), so no
 * figure is scaled for it. Exits 1 with a line on stderr when there is no
 * such window, 2 on a wrong command line. */

#include <windows.h>

#include <stdio.h>
#include <wchar.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fputs("usage: window_probe.exe CAPTION\n", stderr);
    return 2;
  }
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  HWND window = FindWindowW(NULL, argv[1]);
  if (!window) {
    fputs("window_probe: no top-level window has that caption\n", stderr);
    return 1;
  }
  const UINT dpi = GetDpiForWindow(window);
  RECT client, outer;
  GetClientRect(window, &client);
  GetWindowRect(window, &outer);
  const DWORD style = (DWORD)GetWindowLongW(window, GWL_STYLE);
  const DWORD ex_style = (DWORD)GetWindowLongW(window, GWL_EXSTYLE);
  RECT frame = {0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, style, FALSE, ex_style, dpi);
  printf("{\"dpi\": %u, \"client\": [%ld, %ld], \"outer\": [%ld, %ld, %ld, %ld], "
         "\"style\": %lu, \"ex_style\": %lu, \"frame\": [%ld, %ld, %ld, %ld]}\n",
         dpi, client.right - client.left, client.bottom - client.top, outer.left, outer.top,
         outer.right - outer.left, outer.bottom - outer.top, (unsigned long)style,
         (unsigned long)ex_style, -frame.left, -frame.top, frame.right, frame.bottom);
  return 0;
}
