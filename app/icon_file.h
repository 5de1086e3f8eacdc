#ifndef BRENOK_APP_ICON_FILE_H_
#define BRENOK_APP_ICON_FILE_H_

#include <string>
#include <vector>

namespace brenok {

// The program's icon as the bytes of a Windows icon file (.ico): one image
// per size in `sizes`, each the drop window's figure scaled from the 32 x 32
// picture without smoothing (every pixel takes the colour of the picture
// pixel its centre falls on), 32 bits with alpha, the key colour fully transparent.
// REQUIRES: every size is between 1 and 256.
std::string IconFileBytes(const std::vector<int>& sizes);

// The sizes of the program's icon file.
inline const std::vector<int> kIconSizes = {16, 32, 48};

}  // namespace brenok

#endif  // BRENOK_APP_ICON_FILE_H_
