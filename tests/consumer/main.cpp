/*
 * Exits with 0 when V2's raw value is 2.
 */
#include <vaxo/vaxo.hpp>

int main() { return vaxo::raw(vaxo::ProtocolVersion::V2) == 2 ? 0 : 1; }
