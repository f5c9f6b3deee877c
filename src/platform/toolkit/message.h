// A window message: what the loop delivers to a window's WindowProc, and the ids, key codes
// and parameter packing every window shares.
#pragma once
#include <cstdint>

#include "platform/draw2d/rect.h"

namespace plat {

class Window;

enum MessageId : uint32_t {
  kMsgNull = 0,
  kMsgCreate,  // lParam: the CreateStruct (const CreateStruct*); -1 undoes it
  kMsgDestroy,
  kMsgSize,  // wParam: SizeType, lParam: PackPoint(width, height)
  kMsgPaint,
  kMsgEraseBkgnd,  // result nonzero when the background was erased
  kMsgClose,
  kMsgQuit,            // wParam: exit code; never reaches a window
  kMsgActivate,        // wParam: ActivateState, lParam: the other window (Window*)
  kMsgSetFocus,        // wParam: the window that lost the focus (Window*)
  kMsgKillFocus,       // wParam: the window that gets the focus (Window*)
  kMsgSetCursor,       // wParam: the window under the mouse (Window*), lParam: the mouse message
  kMsgCaptureChanged,  // lParam: the window that takes the capture (Window*), or null
  kMsgCommand,         // wParam: id | code << 16, lParam: the control (Window*) or 0
  kMsgTimer,           // wParam: timer id
  kMsgShowWindow,      // wParam: 1 when shown, 0 when hidden

  kMsgKeyFirst = 0x100,
  kMsgKeyDown = kMsgKeyFirst,  // wParam: Key, lParam: repeat count | KeyFlags
  kMsgKeyUp,
  kMsgChar,  // wParam: character code
  kMsgKeyLast = kMsgChar,

  kMsgMouseFirst = 0x200,
  kMsgMouseMove = kMsgMouseFirst,  // wParam: MouseFlags, lParam: PackPoint(client x, y)
  kMsgLButtonDown,
  kMsgLButtonUp,
  kMsgLButtonDblClk,
  kMsgRButtonDown,
  kMsgRButtonUp,
  kMsgRButtonDblClk,
  kMsgMButtonDown,
  kMsgMButtonUp,
  kMsgMouseLast = kMsgMButtonUp,

  // Messages of the platform's own controls (buttons, statics, lists) start here.
  kMsgControlFirst = 0x800,

  // Private messages of a window class start here.
  kMsgUser = 0x1000,
};

enum SizeType : uint32_t { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };
enum ActivateState : uint32_t { kActivateInactive = 0, kActivateActive = 1, kActivateClick = 2 };

// Mouse message wParam bits.
enum MouseFlags : uint32_t {
  kMouseLeft = 1u << 0,
  kMouseRight = 1u << 1,
  kMouseShift = 1u << 2,
  kMouseControl = 1u << 3,
  kMouseMiddle = 1u << 4,
};

// Key message lParam bits above the 16-bit repeat count.
enum KeyFlags : uint32_t {
  kKeyFlagShift = 1u << 16,
  kKeyFlagControl = 1u << 17,
  kKeyFlagAlt = 1u << 18,
  kKeyFlagRepeat = 1u << 19,  // the key was already down
};

// Key codes: digits and letters are their upper-case ASCII codes; the rest are ours.
enum Key : uint32_t {
  kKeyNone = 0,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyShift = 0x100,
  kKeyControl,
  kKeyAlt,
  kKeyLeft,
  kKeyUp,
  kKeyRight,
  kKeyDown,
  kKeyPageUp,
  kKeyPageDown,
  kKeyHome,
  kKeyEnd,
  kKeyInsert,
  kKeyDelete,
  kKeyF1 = 0x120,  // kKeyF1 + n - 1 is Fn, up to F12
  kKeyF12 = kKeyF1 + 11,
};

// Packs two signed 32-bit values into a 64-bit lParam: x low, y high.
inline int64_t PackPoint(int x, int y) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) |
                              static_cast<uint32_t>(x));
}
inline Point UnpackPoint(int64_t packed) {
  const uint64_t u = static_cast<uint64_t>(packed);
  return {static_cast<int32_t>(static_cast<uint32_t>(u)),
          static_cast<int32_t>(static_cast<uint32_t>(u >> 32))};
}
inline uint32_t CommandId(uint64_t wParam) { return static_cast<uint32_t>(wParam & 0xFFFF); }
inline uint32_t CommandCode(uint64_t wParam) {
  return static_cast<uint32_t>((wParam >> 16) & 0xFFFF);
}

struct Message {
  Window* window = nullptr;  // target
  uint32_t message = kMsgNull;
  uint64_t wParam = 0;
  int64_t lParam = 0;
  uint32_t time = 0;  // milliseconds since the loop started
  Point pt;           // mouse position in screen pixels when the message was queued
  // A key for whichever window has the focus when the message is taken off the queue, so
  // keys typed ahead follow a focus change made by an earlier key.
  bool toFocus = false;
  // Mouse messages follow the capture as it is when they are taken off the queue: one queued
  // behind a SetCapture goes to the new capture, and one queued for a capture that has since
  // been released goes to whatever is under the pointer in the top-level SDL window
  // sdlWindowId (0: none of ours), not to the window that let go.
  bool fromPointer = false;
  bool viaCapture = false;
  uint32_t sdlWindowId = 0;

  bool IsInput() const {
    return (message >= kMsgKeyFirst && message <= kMsgKeyLast) ||
           (message >= kMsgMouseFirst && message <= kMsgMouseLast);
  }
};

}  // namespace plat
