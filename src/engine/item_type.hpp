#pragma once

#include <string_view>

namespace tarvick {

/// True when `type`, an item type as a unit spells it (blanks and control characters at its
/// ends aside, letters of either case), surely names a type whose lifetime the compiler manages
/// by a reference count or a finaliser: string, AnsiString, WideString, UnicodeString,
/// UTF8String, RawByteString, Variant, OleVariant, the interfaces IInterface, IUnknown,
/// IDispatch and IInvokable (each also with the "System." in front), and a dynamic array
/// ("Array Of ..."). Other names are not taken for managed, even where they may be.
bool IsManagedTypeName(std::string_view type);

}  // namespace tarvick
