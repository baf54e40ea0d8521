#pragma once

// The selected item of the person-kind radio group, read as its ItemIndex.
// Any value other than kFisica and kJuridica counts as no kind.
using PersonKind = int;

inline constexpr PersonKind kNoKind = -1;   // nothing selected, the state at start
inline constexpr PersonKind kFisica = 0;    // "FISICA": a CPF
inline constexpr PersonKind kJuridica = 1;  // "JURIDICA": a CNPJ
