// Page side of a web component: joins the page object oICAPI to the client's
// object over a web socket and Qt's web channel.
//
// The client runs this script after the page loaded, behind the line that
// makes oICAPI with its two keys __KELMAR_WC_ID__ and __KELMAR_PORT__, and
// after qwebchannel.js.
//
// What a component page provides:
//   - a global function onICHostReady(version) (or oICAPI.onICHostReady),
//     called once the client is ready; without it the client is told
//     "onICHostReady is not defined" and ends the application;
//   - callbacks as members of oICAPI, set at any time, usually inside
//     onICHostReady: oICAPI.onData(value), oICAPI.onProperty(json),
//     oICAPI.onFocus(bool), oICAPI.onStateChanged(state) and
//     oICAPI.onFlushData(). onFlushData may return a promise: the flush ends
//     when it settles.
// What the page calls: oICAPI.SetData(value), oICAPI.SetFocus() and
// oICAPI.Action(name).
// A callback that throws is reported to the client with its message.
(function () {
    "use strict";
    var api = oICAPI;
    var host = null;
    var waiting = [];

    function report(error) {
        var text = error && error.message !== undefined ? error.message : String(error);
        if (host)
            host.Error(text);
    }

    function callPage(name, args) {
        var callback = api[name];
        if (typeof callback !== "function")
            return undefined;
        try {
            return callback.apply(api, args);
        } catch (e) {
            report(e);
            return undefined;
        }
    }

    function toHost(name, args) {
        if (host)
            host[name].apply(host, args);
        else
            waiting.push([name, args]);
    }

    api.SetData = function (value) {
        toHost("SetData", [value === undefined || value === null ? "" : String(value)]);
    };
    api.SetFocus = function () {
        toHost("SetFocus", []);
    };
    api.Action = function (name) {
        toHost("Action", [String(name)]);
    };
    api.qa_SetData = function (value) {
        toHost("qa_SetData", [String(value)]);
    };

    function hostReady(version) {
        var ready = typeof onICHostReady === "function" ? onICHostReady : api.onICHostReady;
        if (typeof ready !== "function") {
            host.Error("onICHostReady is not defined");
            return;
        }
        try {
            ready.call(api, version);
        } catch (e) {
            report(e);
        }
        host.OnICHostReadyCalled();
    }

    function flush() {
        var result = callPage("onFlushData", []);
        if (result && typeof result.then === "function") {
            result.then(function () {
                host.EndFlushData();
            }, function (e) {
                report(e);
                host.EndFlushData();
            });
        } else {
            host.EndFlushData();
        }
    }

    function attach(channel) {
        host = channel.objects[api.__KELMAR_WC_ID__];
        if (!host)
            return;
        host.onICHostReady.connect(hostReady);
        host.dataChanged.connect(function (value) { callPage("onData", [value]); });
        host.propertyChanged.connect(function (json) { callPage("onProperty", [json]); });
        host.focusChanged.connect(function (focus) { callPage("onFocus", [focus]); });
        host.stateChanged.connect(function (state) { callPage("onStateChanged", [state]); });
        host.flushData.connect(flush);
        var early = waiting;
        waiting = [];
        for (var i = 0; i < early.length; ++i)
            host[early[i][0]].apply(host, early[i][1]);
        host.Ready();
    }

    var socket = new WebSocket("ws://127.0.0.1:" + api.__KELMAR_PORT__);
    socket.onopen = function () {
        new QWebChannel(socket, attach);
    };
})();
