#!/usr/bin/env node
// Loads an EDS file with the EDS parser of the npm package "canopen" (the reader CANopen
// masters built on it use) and prints what the parser made of it, one line per fact, for the
// tests to compare:
//   device NrOfRXPDO=<n> NrOfTXPDO=<n> ProductNumber=<n>
//   rpdo|tpdo cob=0x<hex> size=<bytes> mapped=<key>,<key>,...   (from the PDO objects)
//   <key> type=<ObjectType> data=<DataType> access=<AccessType> value=<value>
// where <key> is the index in hex, with "sub" and the sub-index in hex for a sub-object.
// Exit 1 with the parser's message when the file does not load.
'use strict';

const { Eds } = require('canopen/source/eds');

function hex(value) {
    return '0x' + value.toString(16).toUpperCase();
}

// The parser keys sub-objects by the decimal sub-index: name them by index and sub-index in hex.
function keyOf(index, sub) {
    const name = index.toString(16).toUpperCase().padStart(4, '0');
    return sub === undefined ? name : `${name}sub${sub.toString(16).toUpperCase()}`;
}

function describe(object, key) {
    let value = '';
    if (object.subNumber === undefined) {
        value = object.value;
        value = typeof value === 'number' || typeof value === 'bigint' ? hex(value) : String(value);
    }
    return `${key} type=${hex(object.objectType)}` +
        (object.dataType !== undefined ? ` data=${hex(object.dataType)}` : '') +
        (object.accessType !== undefined ? ` access=${object.accessType}` : '') +
        (object.subNumber === undefined ? ` value=${value}` : ` sub=${object.subNumber}`);
}

function pdoLines(kind, pdos) {
    return pdos.map(pdo => {
        const mapped = pdo.dataObjects.map(o => (o === undefined ? 'undefined'
            : o.parent ? keyOf(o.parent.index, Number(o.key.split('sub')[1])) : keyOf(o.index)));
        return `${kind} cob=${hex(pdo.cobId)} size=${pdo.dataSize} mapped=${mapped.join(',')}`;
    });
}

function main() {
    const path = process.argv[2];
    if (!path) {
        process.stderr.write('usage: eds_dump.js FILE\n');
        process.exit(2);
    }
    let eds;
    const lines = [];
    try {
        eds = Eds.fromFile(path);
        lines.push(`device NrOfRXPDO=${eds.deviceInfo.NrOfRXPDO} NrOfTXPDO=${eds.deviceInfo.NrOfTXPDO}` +
            ` ProductNumber=${eds.productNumber}`);
        lines.push(...pdoLines('rpdo', eds.getReceivePdos()));
        lines.push(...pdoLines('tpdo', eds.getTransmitPdos()));
        for (const object of eds.values()) {
            lines.push(describe(object, keyOf(object.index)));
            if (object.subNumber === undefined)
                continue;
            for (let sub = 0; sub <= 255; ++sub) {
                const child = object.at(sub);
                if (child !== undefined)
                    lines.push(describe(child, keyOf(object.index, sub)));
            }
        }
    } catch (error) {
        process.stderr.write(`${error.name}: ${error.message}\n`);
        process.exit(1);
    }
    process.stdout.write(lines.join('\n') + '\n');
}

main();
