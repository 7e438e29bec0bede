package plexa.engine;

import java.lang.ref.PhantomReference;
import java.lang.ref.Reference;
import java.lang.ref.ReferenceQueue;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.Collections;
import java.util.HashSet;
import java.util.Set;

/**
 * Invocation handler of the proxies that native code creates: every call of
 * an interface method goes to the native callable registered under the
 * handler's id. When the proxy becomes unreachable the id is released, and the
 * native side drops the callable; a call with an id the native side does not
 * know does nothing.
 */
public final class NativeInvocationHandler implements InvocationHandler {
  private static final Object[] NO_ARGUMENTS = new Object[0];

  private final long id;
  private final Class<?> implemented;

  private NativeInvocationHandler(long id, Class<?> implemented) {
    this.id = id;
    this.implemented = implemented;
  }

  /** A new proxy implementing {@code implemented} whose calls reach native callable {@code id}. */
  public static Object newProxy(Class<?> implemented, long id) {
    NativeInvocationHandler handler = new NativeInvocationHandler(id, implemented);
    ClassLoader loader = implemented.getClassLoader();
    if (loader == null) {
      // Interfaces of the bootstrap loader (Runnable and the like).
      loader = NativeInvocationHandler.class.getClassLoader();
    }
    Object proxy = Proxy.newProxyInstance(loader, new Class<?>[] {implemented}, handler);
    Releaser.watch(handler, id);
    return proxy;
  }

  @Override
  public Object invoke(Object proxy, Method method, Object[] args) {
    if (method.getDeclaringClass() == Object.class) {
      // Identity methods are answered here: collections and loggers call them
      // on any object, and they must not depend on the native side.
      switch (method.getName()) {
        case "equals":
          return proxy == args[0];
        case "hashCode":
          return System.identityHashCode(proxy);
        default:
          return "NativeProxy(" + implemented.getName() + ")#" + id;
      }
    }
    invokeNative(id, method.getName(), args == null ? NO_ARGUMENTS : args);
    // Keeps the handler reachable until the native call has looked its id up:
    // otherwise a caller that dropped the proxy before calling it could let
    // the release of the id overtake the call. A lock on the handler after the
    // call does what Reference.reachabilityFence does, which Android has only
    // from API 28 (and Java from 9); this jar runs from API 24.
    synchronized (this) {
      // nothing: the lock is the fence
    }
    return defaultResult(method.getReturnType());
  }

  // A primitive result cannot be null: callers receive the type's zero.
  private static Object defaultResult(Class<?> type) {
    if (!type.isPrimitive() || type == void.class) return null;
    if (type == boolean.class) return Boolean.FALSE;
    if (type == char.class) return Character.valueOf((char) 0);
    if (type == byte.class) return Byte.valueOf((byte) 0);
    if (type == short.class) return Short.valueOf((short) 0);
    if (type == int.class) return Integer.valueOf(0);
    if (type == long.class) return Long.valueOf(0L);
    if (type == float.class) return Float.valueOf(0f);
    return Double.valueOf(0d);
  }

  private static native void invokeNative(long id, String method, Object[] args);

  private static native void release(long id);

  /** Releases the native id of every handler the garbage collector found unreachable. */
  private static final class Releaser extends Thread {
    private static final ReferenceQueue<NativeInvocationHandler> QUEUE = new ReferenceQueue<>();
    // Keeps the phantom references themselves reachable until they are enqueued.
    private static final Set<Watch> WATCHED = Collections.synchronizedSet(new HashSet<>());
    private static Releaser thread;

    private static final class Watch extends PhantomReference<NativeInvocationHandler> {
      final long id;

      Watch(NativeInvocationHandler handler, long id) {
        super(handler, QUEUE);
        this.id = id;
      }
    }

    private Releaser() {
      super("plexa-proxy-release");
      setDaemon(true);
    }

    static void watch(NativeInvocationHandler handler, long id) {
      WATCHED.add(new Watch(handler, id));
      synchronized (Releaser.class) {
        if (thread == null) {
          thread = new Releaser();
          thread.start();
        }
      }
    }

    @Override
    public void run() {
      while (true) {
        try {
          Reference<? extends NativeInvocationHandler> reference = QUEUE.remove();
          WATCHED.remove(reference);
          release(((Watch) reference).id);
        } catch (Throwable ignored) {
          // Keep releasing: one failed release must not leak every later id.
        }
      }
    }
  }
}
