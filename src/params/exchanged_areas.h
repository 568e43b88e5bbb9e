#pragma once

#include "params/panels.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace gx {

struct ParameterSet;

// The areas that the field side of a model exchanges whole with its peer, each sized by a
// parameter of the configuration: the GX114's EtherNet/IP adapter with its scanner, the
// PROFINET device with its controller, the DeviceNet slave with its master.
//
// Where the areas lie is decided here, once. The parameters give only sizes, and name them the
// sizes of the gateway's input and output arrays; the family's rule tables number both arrays
// from byte 0, and an OPC UA variable's Position indexes the one internal array that both are
// read as. So: the received area is bytes 0 to size - 1 of the input array (what the peer
// sends the converter), the sent area bytes 0 to size - 1 of the output array (what the
// converter sends the peer). A variable that OPC UA clients may only read takes its value from
// the received area; a writable one is what the converter sends, so it belongs in the sent
// area.

enum class AreaFlow {
    Received, // the peer sends, the converter receives: the input array
    Sent,     // the converter sends, the peer receives: the output array
};

struct ExchangedArea {
    AreaFlow flow = AreaFlow::Received;
    long long bytes = 0;   // bytes 0 to bytes - 1; a size that is not a number is its default
    std::string_view key;  // the parameter that sizes it
    int peer_text = -1;    // "the EtherNet/IP scanner sends": who exchanges it, as the user reads
    PanelId panel = PanelId::EtherNetIP; // the parameter window's panel that holds the size
};

// The areas of a model, sized by a loaded parameter set (empty for a model whose field side
// has no such area).
std::vector<ExchangedArea> Exchanged_Areas(std::string_view model_code, const ParameterSet &set);

// The same with the configuration's parameter document read by the parameter loader: a missing
// document or key gives the parameter's default.
std::vector<ExchangedArea> Read_Exchanged_Areas(const std::filesystem::path &par_gen,
                                                std::string_view model_code);

} // namespace gx
