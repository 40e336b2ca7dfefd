#pragma once
// The accounting masters in the master window: the chart of accounts (its
// code rules before a save, its summary marks after one, its fields filled
// from the account tables while a code is typed), the third parties (the
// municipality rules, the role rows on save and on delete) and the voucher
// types (their per-branch counters). Registered for their source objects
// and form codes by RegistrarComportamientosContabilidad().
void RegistrarMaestrosContables();
