// An OPC UA client that looks at the gateway's variables as a SCADA client would: browses the
// device object, reads each variable's names, data type, access levels, value and length
// property, then performs the writes asked for and reads each value back. One JSON line per
// variable and per write (the same variable lines as load-nodeset.js).
//   node client.js ENDPOINT [--write NAME DATATYPE VALUE]...
// A DATATYPE ending in "[]" writes an array of that type, its values separated by commas.
"use strict";
const {
    OPCUAClient, AttributeIds, BrowseDirection, NodeClass, DataType, MessageSecurityMode,
    SecurityPolicy, VariantArrayType,
} = require("node-opcua");
const { valueText, NAMESPACE } = require("./values");

// The value of a write as the stack encodes it: 64-bit integers as [high, low], byte strings
// from hexadecimal, numbers and booleans from their text.
function writeValue(dataType, text) {
    switch (dataType) {
    case DataType.Boolean:
        return text === "true";
    case DataType.String:
        return text;
    case DataType.ByteString:
        return Buffer.from(text, "hex");
    case DataType.Int64:
    case DataType.UInt64: {
        const value = BigInt.asUintN(64, BigInt(text));
        return [Number(value >> 32n), Number(value & 0xffffffffn)];
    }
    default:
        return Number(text);
    }
}

async function main() {
    const endpoint = process.argv[2];
    const writes = [];
    for (let i = 3; i + 3 < process.argv.length + 1; i += 4)
        if (process.argv[i] === "--write")
            writes.push({ name: process.argv[i + 1], dataType: process.argv[i + 2], text: process.argv[i + 3] });

    const client = OPCUAClient.create({
        endpointMustExist: false,
        securityMode: MessageSecurityMode.None,
        securityPolicy: SecurityPolicy.None,
        connectionStrategy: { maxRetry: 20, initialDelay: 250, maxDelay: 1000 },
    });
    await client.connect(endpoint);
    const session = await client.createSession();
    const namespaceIndex = (await session.readNamespaceArray()).indexOf(NAMESPACE);

    const objects = await session.browse({
        nodeId: "i=85", browseDirection: BrowseDirection.Forward, nodeClassMask: NodeClass.Object,
        resultMask: 63,
    });
    const byName = new Map();
    for (const device of objects.references) {
        if (device.browseName.namespaceIndex !== namespaceIndex)
            continue;
        console.log(JSON.stringify({ object: device.browseName.name, namespace: NAMESPACE }));
        const children = await session.browse({
            nodeId: device.nodeId, browseDirection: BrowseDirection.Forward,
            referenceTypeId: "HasComponent", nodeClassMask: NodeClass.Variable, resultMask: 63,
        });
        for (const child of children.references) {
            if (child.browseName.namespaceIndex !== namespaceIndex)
                continue;
            const [displayName, valueRank, access, userAccess, value] = await session.read(
                [AttributeIds.DisplayName, AttributeIds.ValueRank,
                    AttributeIds.AccessLevel, AttributeIds.UserAccessLevel, AttributeIds.Value]
                    .map((attributeId) => ({ nodeId: child.nodeId, attributeId })));
            const line = {
                browseName: child.browseName.name,
                displayName: displayName.value.value.text,
                dataType: DataType[value.value.dataType],
                valueRank: valueRank.value.value,
                accessLevel: access.value.value,
                userAccessLevel: userAccess.value.value,
                value: valueText(value.value),
            };
            const properties = await session.browse({
                nodeId: child.nodeId, browseDirection: BrowseDirection.Forward,
                referenceTypeId: "HasProperty", resultMask: 63,
            });
            for (const property of properties.references)
                line[property.browseName.name] =
                    (await session.read({ nodeId: property.nodeId, attributeId: AttributeIds.Value })).value.value;
            console.log(JSON.stringify(line));
            byName.set(child.browseName.name, child.nodeId);
        }
    }

    for (const write of writes) {
        const nodeId = byName.get(write.name);
        if (!nodeId) {
            console.log(JSON.stringify({ write: write.name, status: "no such variable" }));
            continue;
        }
        const array = write.dataType.endsWith("[]");
        const dataType = DataType[array ? write.dataType.slice(0, -2) : write.dataType];
        const value = array
            ? { dataType, arrayType: VariantArrayType.Array, value: write.text.split(",").map((text) => writeValue(dataType, text)) }
            : { dataType, arrayType: VariantArrayType.Scalar, value: writeValue(dataType, write.text) };
        const status = await session.write({ nodeId, attributeId: AttributeIds.Value, value: { value } });
        const readBack = await session.read({ nodeId, attributeId: AttributeIds.Value });
        console.log(JSON.stringify({
            write: write.name, dataType: write.dataType, value: write.text,
            status: status.name, readBack: valueText(readBack.value),
        }));
    }
    await session.close();
    await client.disconnect();
}

main().catch((error) => {
    console.error("client failed: " + (error && error.message ? error.message : error));
    process.exit(1);
});
