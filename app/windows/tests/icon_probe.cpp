// Reads a program's icon as Windows hands it out: the program's first icon
// group, the image Windows picks from it for each side asked for
// (LookupIconIdFromDirectoryEx) and that image as LoadImage draws it.
// Prints a line for each side: the side asked for, the width and height of
// the image Windows picked, of the icon it loaded, its bits a pixel, and
// the box (left, top, right, bottom, included) of its pixels at least half
// opaque by their alpha, or "none" (an icon of 4 bits with a mask, whose
// alpha is 0 throughout).
// Usage: icon_probe PROGRAM.exe SIDE... Exits 1 when the program cannot be
// read, has no icon group, or an icon cannot be loaded.
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The name of the first icon group of `module`.
BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  auto* first = reinterpret_cast<std::wstring*>(found);
  *first = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name;
  return FALSE;
}

const void* Resource(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(module, name, type);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  return loaded ? LockResource(loaded) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icon_probe PROGRAM.exe SIDE...\n");
    return 2;
  }
  const int size = MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0);
  std::wstring path(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, path.data(), size);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) {
    std::fprintf(stderr, "icon_probe: %s: cannot be read (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  std::wstring group;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(14), FirstName, reinterpret_cast<LONG_PTR>(&group));
  if (group.empty()) {
    std::fprintf(stderr, "icon_probe: %s: no icon group\n", argv[1]);
    return 1;
  }
  const auto* directory =
      static_cast<const BYTE*>(Resource(module, group.c_str(), MAKEINTRESOURCEW(14)));
  for (int i = 2; i < argc; ++i) {
    const int side = std::atoi(argv[i]);
    // The image Windows picks for the side, and its own width and height:
    // a bitmap's header, or a PNG's.
    const int id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(directory), TRUE, side, side,
                                               LR_DEFAULTCOLOR);
    const auto* image =
        static_cast<const BYTE*>(Resource(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3)));
    int picked_width = 0, picked_height = 0;
    if (image && image[0] == 0x89 && image[1] == 'P') {
      const auto big_endian = [image](int at) {
        return image[at] << 24 | image[at + 1] << 16 | image[at + 2] << 8 | image[at + 3];
      };
      picked_width = big_endian(16);
      picked_height = big_endian(20);
    } else if (image) {
      const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image);
      picked_width = header->biWidth;
      picked_height = header->biHeight / 2;
    }
    HICON icon = static_cast<HICON>(
        LoadImageW(module, group.c_str(), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info) || !info.hbmColor) {
      std::fprintf(stderr, "icon_probe: %s: no icon of side %d (error %lu)\n", argv[1], side,
                   GetLastError());
      return 1;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    BITMAPINFO want{};
    want.bmiHeader.biSize = sizeof want.bmiHeader;
    want.bmiHeader.biWidth = bitmap.bmWidth;
    want.bmiHeader.biHeight = -bitmap.bmHeight;  // top row first
    want.bmiHeader.biPlanes = 1;
    want.bmiHeader.biBitCount = 32;
    want.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(size_t(bitmap.bmWidth) * bitmap.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, info.hbmColor, 0, bitmap.bmHeight, pixels.data(), &want, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    int left = bitmap.bmWidth, top = bitmap.bmHeight, right = -1, bottom = -1;
    for (int y = 0; y < bitmap.bmHeight; ++y) {
      for (int x = 0; x < bitmap.bmWidth; ++x) {
        if ((pixels[size_t(y) * bitmap.bmWidth + x] >> 24) < 128) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
    std::printf("%d: picked %dx%d, loaded %dx%d %d bits, ", side, picked_width, picked_height,
                int(bitmap.bmWidth), int(bitmap.bmHeight), int(bitmap.bmBitsPixel));
    if (right < 0)
      std::printf("none\n");
    else
      std::printf("box %d %d %d %d\n", left, top, right, bottom);
    DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  return 0;
}
