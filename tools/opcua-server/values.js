// How the scripts print values: one text per value, the same for every type the gateway has.
"use strict";
const { DataType } = require("node-opcua");

// A variant's value as text: 64-bit integers (held by the stack as [high, low]) in decimal,
// byte strings in hexadecimal, everything else as JavaScript prints it.
function valueText(variant) {
    const value = variant.value;
    if (variant.dataType === DataType.Int64 || variant.dataType === DataType.UInt64) {
        if (!Array.isArray(value))
            return String(value);
        let combined = (BigInt(value[0] >>> 0) << 32n) + BigInt(value[1] >>> 0);
        if (variant.dataType === DataType.Int64 && combined >= 1n << 63n)
            combined -= 1n << 64n;
        return combined.toString();
    }
    if (variant.dataType === DataType.ByteString)
        return value ? Buffer.from(value).toString("hex") : "";
    if (value === null || value === undefined)
        return "";
    return String(value);
}

module.exports = { valueText, NAMESPACE: "urn:nolvex:gx114:opcua-server" };
