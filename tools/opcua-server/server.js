// The OPC UA server of the device simulator: serves the variables of a NodeSet2 file made from
// the variable area the simulator holds, on loopback only, without security (a test bench).
//   node server.js --port N --nodeset FILE [--ready FILE] [--pki FOLDER]
// The values start at the defaults of the file; a client write to a writable variable changes
// the value held. The stack refuses writes of another data type; an array written into one of
// the gateway's variables (all scalars) is refused with BadTypeMismatch; a text longer than the
// variable's MaxStringLength (or MaxByteStringLength), or with a character the gateway's 8-bit
// text cannot hold, is refused with BadOutOfRange. A client whose bytes make the stack throw
// loses its connection, and the server serves the others on. Once listening, the endpoint
// address is written to the ready file. The server stops on SIGTERM or SIGINT, and when its
// parent ends.
"use strict";
const fs = require("fs");
const path = require("path");
const {
    OPCUAServer, OPCUACertificateManager, nodesets, MessageSecurityMode, SecurityPolicy,
    StatusCodes, Variant, VariantArrayType, DataType, NodeClass,
} = require("node-opcua");
const { NAMESPACE } = require("./values");

function option(name, fallback) {
    const at = process.argv.indexOf(name);
    return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

// A scalar variable takes only a scalar: the stack checks a written value's data type but not
// its rank, and the gateway's data array holds one value in each variable's place.
function refuseOtherRanks(variable) {
    const check = variable.checkVariantCompatibility.bind(variable);
    variable.checkVariantCompatibility = (variant) => {
        if (variable.valueRank === -1 && variant.arrayType !== VariantArrayType.Scalar)
            return StatusCodes.BadTypeMismatch;
        return check(variant);
    };
}

// A connection whose bytes make the stack throw while it reads them (a malformed message that
// one of its handlers does not catch) is closed; without this the exception would end the
// server and every other client's session with it.
function guardConnections(server) {
    for (const endpoint of server.endpoints) {
        const listener = endpoint._server;
        if (!listener || typeof listener.prependListener !== "function")
            throw new Error("the stack's connection listener cannot be guarded");
        listener.prependListener("connection", (socket) => {
            const peer = socket.remoteAddress + ":" + socket.remotePort;
            const emit = socket.emit;
            socket.emit = function (...args) {
                try {
                    return emit.apply(this, args);
                } catch (error) {
                    const why = error && error.message ? error.message : error;
                    console.error("gx114-sim OPC UA server: connection from " + peer + " closed: " + why);
                    socket.destroy();
                    return false;
                }
            };
        });
    }
}

// Keeps written values within what the gateway's data array holds.
function limitLength(variable) {
    const dataType = variable.dataTypeObj.basicDataType;
    const property = dataType === DataType.String ? "MaxStringLength"
        : dataType === DataType.ByteString ? "MaxByteStringLength" : null;
    if (!property)
        return;
    const limitNode = variable.getPropertyByName(property);
    if (!limitNode)
        return;
    const limit = limitNode.readValue().value.value;
    let held = variable.readValue().value;
    variable.bindVariable({
        get: () => held,
        set: (variant) => {
            const value = variant.value;
            if (dataType === DataType.String) {
                const characters = Array.from(value || "");
                if (characters.length > limit || characters.some((c) => c.codePointAt(0) > 0xff))
                    return StatusCodes.BadOutOfRange;
            } else if (value && value.length > limit) {
                return StatusCodes.BadOutOfRange;
            }
            held = new Variant({ dataType: variant.dataType, value });
            return StatusCodes.Good;
        },
    }, true);
}

async function main() {
    const port = Number(option("--port", "4840"));
    const nodeset = option("--nodeset");
    const ready = option("--ready");
    const pki = option("--pki", path.join(path.dirname(path.resolve(nodeset)), "opcua-pki"));
    const server = new OPCUAServer({
        port,
        host: "127.0.0.1",
        hostname: "127.0.0.1",
        nodeset_filename: [nodesets.standard, nodeset],
        securityModes: [MessageSecurityMode.None],
        securityPolicies: [SecurityPolicy.None],
        allowAnonymous: true,
        serverCertificateManager: new OPCUACertificateManager({
            rootFolder: path.join(pki, "own"),
            automaticallyAcceptUnknownCertificate: true,
        }),
        buildInfo: { productName: "GX114 simulator", manufacturerName: "GX114 Configurator" },
    });
    await server.initialize();
    const addressSpace = server.engine.addressSpace;
    const namespace = addressSpace.getNamespace(NAMESPACE);
    if (namespace) {
        for (const device of addressSpace.rootFolder.objects.getFolderElements()) {
            if (device.namespaceIndex !== namespace.index)
                continue;
            for (const variable of device.getComponents()) {
                if (variable.nodeClass !== NodeClass.Variable)
                    continue;
                refuseOtherRanks(variable);
                limitLength(variable);
            }
        }
    }
    guardConnections(server);
    await server.start();
    const endpoint = "opc.tcp://127.0.0.1:" + port;
    console.log("gx114-sim OPC UA server: " + endpoint);
    if (ready)
        fs.writeFileSync(ready, endpoint);

    let stopping = false;
    const stop = async () => {
        if (stopping)
            return;
        stopping = true;
        await server.shutdown(0);
        process.exit(0);
    };
    process.on("SIGTERM", stop);
    process.on("SIGINT", stop);
    // A simulator that ended without stopping the server leaves it to the system: stop too.
    const parent = process.ppid;
    setInterval(() => {
        if (process.ppid !== parent)
            stop();
    }, 500).unref();
}

main().catch((error) => {
    console.error("gx114-sim OPC UA server: " + (error && error.message ? error.message : error));
    process.exit(1);
});
