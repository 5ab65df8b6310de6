// A stand-in for the platform's web client: it speaks to the desktop through
// the bridge object as the real one does, keeps what the desktop sent for
// tests to read (window.ovState), titles the window from the UserInterface,
// runs FunctionCall nodes through the desktop and answers close requests.
// webclient.json beside this file sets what it reports.
(function () {
    "use strict";

    var state = {
        config: null,
        version: "",
        api: null,
        apps: {},          // procId -> {ready payload, title}
        order: [],         // procIds in the order of their ready payloads
        received: [],      // {procId, content}
        wpkCalls: [],
        frontCallResults: [],
        destroyEvents: [],
        ends: [],
        debugNodes: [],
        wantToClose: 0,
        keys: [],
        qaResets: 0
    };
    window.ovState = state;

    function get(name, done) {
        // XMLHttpRequest: fetch() refuses the desktop's own scheme.
        var request = new XMLHttpRequest();
        request.onreadystatechange = function () {
            if (request.readyState === 4)
                done(request.status === 200 || request.status === 0 ? request.responseText : null);
        };
        request.onerror = function () { done(null); };
        try {
            request.open("GET", name, true);
            request.send();
        } catch (e) {
            done(null);
        }
    }

    function parseJson(text) {
        try {
            return text ? JSON.parse(text) : null;
        } catch (e) {
            return null;
        }
    }

    function log(text) {
        var element = document.getElementById("log");
        if (element)
            element.textContent += text + "\n";
    }

    function unescapeValue(text) {
        return text.replace(/\\(.)/g, "$1");
    }

    function procIdOf(meta) {
        var match = /\{procId "((?:[^"\\]|\\.)*)"\}/.exec(meta || "");
        return match ? unescapeValue(match[1]) : "";
    }

    function nativeCall(procId, call) {
        state.api.nativeCall({ procId: procId, content: call });
    }

    function onReady(payload) {
        var procId = procIdOf(payload.meta);
        state.apps[procId] = { payload: payload, title: "" };
        state.order.push(procId);
        document.getElementById("status").textContent = "Ready: " + procId;
        var config = state.config;
        if (config.noReady)
            return;
        var content = { UCVersion: config.UCVersion || state.version, theme: config.theme };
        var extra = config.extra || {};
        for (var key in extra)
            content[key] = extra[key];
        state.api.OVReady({ procId: procId, content: content });
        nativeCall(procId, { name: "wpkReady", args: { windowState: config.windowState || "" } });
    }

    function onReceive(message) {
        state.received.push(message);
        var text = message.content || "";
        var ui = /UserInterface \d+ \{((?:\{\w+ "(?:[^"\\]|\\.)*"\})*)\}/.exec(text);
        if (ui) {
            var title = /\{text "((?:[^"\\]|\\.)*)"\}/.exec(ui[1]);
            if (title) {
                var app = state.apps[message.procId] || {};
                app.title = unescapeValue(title[1]);
                state.apps[message.procId] = app;
                document.getElementById("title").textContent = app.title;
                nativeCall(message.procId, { name: "windowTitle", args: [app.title] });
            }
        }
        var calls = /FunctionCall (\d+) \{/g;
        var call;
        while ((call = calls.exec(text)) !== null) {
            state.pendingCalls = state.pendingCalls || [];
            state.pendingCalls.push(message.procId);
            state.api.frontcall({ procId: message.procId, content: Number(call[1]) });
        }
        log("receive " + message.procId + ": " + text.trim().substring(0, 200));
        // A replayed log goes on once the page has taken each message.
        var replayed = state.apps[message.procId];
        if (replayed && replayed.payload && replayed.payload.isLogReplay)
            state.api.logProcessed({ procId: message.procId });
    }

    function escapeValue(text) {
        return String(text).replace(/(["\\])/g, "\\$1");
    }

    function onFrontCallResult(message) {
        state.frontCallResults.push(message);
        var content = message.content || {};
        var event = "{FunctionCallEvent 0{{result \"" + content.status + "\"}" +
            (content.status === 0 ? "{value \"" + escapeValue(content.result) + "\"}"
                                  : "{errorMessage \"" + escapeValue(content.errorMessage) + "\"}") +
            "}}";
        state.api.send({ procId: message.procId, content: event }, {});
    }

    function attach(api) {
        state.api = api;
        api.ready.connect(onReady);
        api.receive.connect(onReceive);
        api.frontCallResult.connect(onFrontCallResult);
        api.wpkCall.connect(function (call) { state.wpkCalls.push(call); });
        api.destroyEvent.connect(function (message) { state.destroyEvents.push(message); });
        api.end.connect(function (message) { state.ends.push(message); });
        api.debugNode.connect(function (id) { state.debugNodes.push(id); });
        api.wantToClose.connect(function () {
            state.wantToClose++;
            var procId = state.order.length ? state.order[0] : "";
            api.close({ procId: procId });
        });
        api.onSocketReady();
    }

    // Sends an event of one application ("no" for no user activity).
    window.ovClient = {
        send: function (procId, text, userActivity) {
            state.api.send({ procId: procId, content: text },
                           userActivity === undefined ? {} : { userActivity: userActivity });
        },
        call: function (name, data) { state.api[name](data); }
    };

    window.wpk = {
        ThemeService: {
            getValue: function (name) {
                var colors = (state.config && state.config.colors) || {};
                state.themeReads = (state.themeReads || 0) + 1;
                return colors[name] || "";
            }
        }
    };

    window.resetWaitForNativeQAKey = function () { state.qaResets++; };

    document.addEventListener("keydown", function (event) { state.keys.push(event.key); }, true);

    var started = false;
    var configLoaded = false;
    var apiWaiting = null;
    function maybeAttach() {
        if (started || !configLoaded || !apiWaiting)
            return;
        started = true;
        attach(apiWaiting);
    }
    window.ovClientAttach = function (api) {
        apiWaiting = api;
        maybeAttach();
    };

    get("VERSION", function (version) {
        state.version = version ? version.trim() : "4.00.00";
        get("webclient.json", function (text) {
            state.config = parseJson(text) || {};
            configLoaded = true;
            if (window.ovPendingApi)
                apiWaiting = window.ovPendingApi;
            maybeAttach();
        });
    });
})();
